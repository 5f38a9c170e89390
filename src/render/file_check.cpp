#include "render/file_check.h"

#include "files/errors.h"
#include "files/input_file.h"
#include "ilda/conformance.h"

namespace orbivane {

namespace {

constexpr int kConforms = 0;
constexpr int kFindings = 1;

void PrintLine(std::FILE* out, const std::string& path, const std::string& what)
{
    std::fprintf(out, "%s: %s\n", path.c_str(), what.c_str());
}

// Whether the file conforms; its findings, or why it cannot be read, are printed.
bool CheckFile(const std::string& path, std::FILE* out)
{
    try {
        InputFile input(path);
        const int64_t findings = CheckConformance(input, [&](const Finding& finding) {
            PrintLine(out, path,
                finding.frame == 0
                    ? finding.what
                    : "frame " + std::to_string(finding.frame) + ": " + finding.what);
        });
        if (findings == 0)
            PrintLine(out, path, "conforms");
        return findings == 0;
    } catch (const RunTimeFailure& failure) {
        PrintLine(out, path, failure.what());
        return false;
    }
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
