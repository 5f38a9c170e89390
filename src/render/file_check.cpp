#include "render/file_check.h"

#include "files/errors.h"
#include "files/input_file.h"
#include "ilda/conformance.h"
#include "ilda/finding_groups.h"

namespace orbivane {

namespace {

constexpr int kConforms = 0;
constexpr int kFindings = 1;

void PrintLine(std::FILE* out, const std::string& path, const std::string& what)
{
    std::fprintf(out, "%s: %s\n", path.c_str(), what.c_str());
}

// Whether the file conforms; its findings, or why it cannot be read, are printed. Findings
// are told once the walk ends, as one that repeats over frames is one line.
bool CheckFile(const std::string& path, std::FILE* out)
{
    FindingGroups groups;
    const auto printFindings = [&] {
        for (const std::string& line : groups.Lines())
            PrintLine(out, path, line);
    };
    try {
        InputFile input(path);
        CheckConformance(input, [&](const Finding& finding) { groups.Add(finding); });
    } catch (const RunTimeFailure& failure) {
        printFindings();
        PrintLine(out, path, failure.what());
        return false;
    }
    if (groups.Empty())
        PrintLine(out, path, "conforms");
    printFindings();
    return groups.Empty();
}

}  // namespace

int CheckFiles(const std::vector<std::string>& paths, std::FILE* out)
{
    bool all = true;
    for (const std::string& path : paths)
        all = CheckFile(path, out) && all;
    return all ? kConforms : kFindings;
}

}  // namespace orbivane
