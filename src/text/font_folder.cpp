/*
 * Finds stroke fonts by name in a folder and loads them. LoadFont lists the folder anew through
 * FontNames on each call, checks the name against that list, then passes the file's text to
 * StrokeFont::Read.
 */
#include "text/font_folder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/input_file.h"

namespace orbivane::text {

namespace {

constexpr std::string_view kSuffix = ".jhf";

std::string TextOfFile(const std::string& path)
{
    InputFile file(path);
    std::string text(static_cast<size_t>(file.Size()), '\0');
    if (!text.empty())
        std::memcpy(text.data(), file.RunAt(1, text.size()).data, text.size());
    return text;
}

// Continues LoadFont's message, hence the leading colon or semicolon.
std::string FontsThereAre(const std::vector<std::string>& names, const std::string& folder)
{
    if (names.empty())
        return ": there is no font in " + folder;
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return "; the fonts are " + list;
}

}  // namespace

std::string FontFolder()
{
    const char* folder = std::getenv("HERSHEY_FONTS_DIR");
    // A variable set to nothing counts as not set.
    return folder != nullptr && *folder != '\0' ? folder : kSystemFontFolder;
}

std::vector<std::string> FontNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // The size test drops a file named just ".jhf", which would give an empty name;
        // "futural.jhf" has 11 characters and keeps its first 7.
        if (file.size() > kSuffix.size() && file.ends_with(kSuffix) && !entry.is_directory(error))
            names.push_back(file.substr(0, file.size() - kSuffix.size()));
    }
    // Directory order is unspecified; sorting keeps the list and the error message steady.
    std::sort(names.begin(), names.end());
    return names;
}

StrokeFont LoadFont(const std::string& name, const std::string& folder)
{
    const std::vector<std::string> names = FontNames(folder);
    // Only a name of the list, so that a name is never a path elsewhere.
    if (std::find(names.begin(), names.end(), name) == names.end())
        throw NoSuchFont("there is no font \"" + name + "\"" + FontsThereAre(names, folder));
    const std::string text =
        TextOfFile((std::filesystem::path(folder) / name).string() + std::string(kSuffix));
    // Only the parsing is wrapped, to add the font's name; failures in reading the file pass
    // through unchanged.
    try {
        return StrokeFont::Read(text);
    } catch (const NotAFont& failure) {
        throw NotAFont("the font \"" + name + "\" cannot be read: " + failure.what());
    }
}

}  // namespace orbivane::text
