#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "files/input_file.h"
#include "files/output_file.h"

namespace orbivane {

// Files by small fixed numbers: 1 for the input of every walk and for the last-frame
// export's output, 2 for the sequence export's output. A number holds one file at a time.
class FileTable {
public:
    static constexpr int kInput = 1;
    static constexpr int kLastFrameOutput = 1;
    static constexpr int kSequenceOutput = 2;

    // Both throw CannotOpen, also when the number is in use.
    InputFile& OpenInput(int number, const std::string& path);
    // Bytes made in memory, read as the file they stand for.
    InputFile& OpenInputBytes(int number, std::vector<uint8_t> bytes, const FileStamp& stamp);
    OutputFile& OpenOutput(int number, const std::string& path);

    InputFile& Input(int number);
    OutputFile& Output(int number);
    bool IsOpen(int number) const;

    void CloseInput(int number);
    // Completes the file under its name; throws WriteError (the file is then gone).
    void CloseOutput(int number);
    // Closes every file; an output that was not completed is removed.
    void CloseAll() noexcept;

private:
    static constexpr size_t kNumbers = 3;
    void CheckFree(int number) const;

    std::array<std::unique_ptr<InputFile>, kNumbers> inputs_;
    std::array<std::unique_ptr<OutputFile>, kNumbers> outputs_;
};

}  // namespace orbivane
