/*
 * Keeps open files in two arrays, inputs and outputs, under shared numbers. Opening fills an empty
 * slot and closing empties it; an output is completed only through CloseOutput.
 */
#include "tool/file_table.h"

#include <cassert>

#include "files/errors.h"

namespace orbivane {

void FileTable::CheckFree(int number) const
{
    assert(number > 0 && number < static_cast<int>(kNumbers));
    if (IsOpen(number))
        throw CannotOpen("cannot be opened: file number " + std::to_string(number) + " is in use");
}

bool FileTable::IsOpen(int number) const
{
    // Either kind occupies the number: input 1 must be closed before the last-frame export can
    // open output 1.
    return inputs_[number] != nullptr || outputs_[number] != nullptr;
}

InputFile& FileTable::OpenInput(int number, const std::string& path)
{
    CheckFree(number);
    // If the constructor throws, the slot stays empty and the number free.
    inputs_[number] = std::make_unique<InputFile>(path);
    return *inputs_[number];
}

InputFile& FileTable::OpenInputBytes(int number, std::vector<uint8_t> bytes, const FileStamp& stamp)
{
    CheckFree(number);
    inputs_[number] = std::make_unique<InputFile>(std::move(bytes), stamp);
    return *inputs_[number];
}

OutputFile& FileTable::OpenOutput(int number, const std::string& path)
{
    CheckFree(number);
    outputs_[number] = std::make_unique<OutputFile>(path);
    return *outputs_[number];
}

InputFile& FileTable::Input(int number)
{
    assert(inputs_[number] != nullptr);
    return *inputs_[number];
}

OutputFile& FileTable::Output(int number)
{
    assert(outputs_[number] != nullptr);
    return *outputs_[number];
}

void FileTable::CloseInput(int number)
{
    inputs_[number].reset();
}

void FileTable::CloseOutput(int number)
{
    // Taken out of the table first, so that the number is free again even when Commit throws.
    auto file = std::move(outputs_[number]);
    file->Commit();
}

void FileTable::CloseAll() noexcept
{
    for (auto& input : inputs_)
        input.reset();
    // Destroyed without Commit, which is what leaves them uncompleted.
    for (auto& output : outputs_)
        output.reset();
}

}  // namespace orbivane
