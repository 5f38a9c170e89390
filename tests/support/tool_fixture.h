#pragma once

// A ToolState on the scripted window, with a scratch folder for input and output files.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commands/open_command.h"
#include "support/ilda_bytes.h"
#include "support/scripted_window.h"
#include "tool/tool_state.h"

namespace orbivane::testing {

class ToolFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orbivane-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    std::string Write(const std::string& name, const IldaBytes& bytes) const
    {
        const std::string path = PathOf(name);
        bytes.WriteTo(path);
        return path;
    }

    // The "..." command answered with path.
    bool Open(const std::string& path)
    {
        window.openAnswers.push_back(path);
        return OpenCommand(*state);
    }

    bool Load(const std::string& name, const IldaBytes& bytes) { return Open(Write(name, bytes)); }

    // The names in the scratch folder, to see that nothing was left behind.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    ScriptedWindow window;
    std::unique_ptr<ToolState> state = std::make_unique<ToolState>(window);
};

}  // namespace orbivane::testing
