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

// One format 0 frame of the given points, as a whole file with an end section.
struct Pt {
    uint8_t x, y, z, status;
};

inline IldaBytes Frame3D(
    IldaBytes bytes, const std::vector<Pt>& points, uint16_t number, uint16_t total)
{
    bytes.Header(0, static_cast<uint16_t>(points.size()), number, total);
    for (const Pt& p : points)
        bytes.Point3D(p.x, p.y, p.z, p.status, static_cast<uint8_t>(number + 1));
    return bytes;
}

}  // namespace orbivane::testing
