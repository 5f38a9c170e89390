#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <unistd.h>

#include "files/errors.h"
#include "files/input_file.h"
#include "support/child_program.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

// Makes a special file at path; false when this machine does not let the test make one.
using MakeSpecial = bool (*)(const std::string& path);

struct SpecialInput {
    const char* name;
    MakeSpecial make;
};

void PrintTo(const SpecialInput& row, std::ostream* out)
{
    *out << row.name;
}

bool MakeFifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0644) == 0;
}

// A node of the null device in the scratch folder; only root may make one.
bool MakeDevice(const std::string& path)
{
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

class SpecialInputFile : public testing::ToolFixture,
                         public ::testing::WithParamInterface<SpecialInput> {
protected:
    std::string MakeInput()
    {
        const std::string path = PathOf("special.ild");
        if (!GetParam().make(path))
            return {};
        return path;
    }
};

// An open of a FIFO for reading waits for a writer: the load must not even try.
TEST_P(SpecialInputFile, IsRefusedAtOnceByTheOpenCommand)
{
    const std::string path = MakeInput();
    if (path.empty())
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here: " << std::strerror(errno);
    auto loading = std::async(std::launch::async, [&] { return Open(path); });
    if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Give a FIFO open a writer, so that the load ends and the test can fail.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        loading.wait();
        if (writer >= 0)
            ::close(writer);
        FAIL() << "the load waited on the " << GetParam().name;
    }
    EXPECT_FALSE(loading.get());
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(
        window.messages[0].prompt.find("cannot be opened: not a regular file"), std::string::npos)
        << window.messages[0].prompt;
    struct stat info { };
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
}

TEST_P(SpecialInputFile, IsRefusedAtOnceByTheBatchProgram)
{
    const std::string path = MakeInput();
    if (path.empty())
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here: " << std::strerror(errno);
    testing::ChildProgram child({ORBIVANE_RENDER, path, PathOf("out.ild")});
    const auto result = child.WaitFor(std::chrono::seconds(20));
    ASSERT_TRUE(result) << "orbivane-render waited on the " << GetParam().name;
    EXPECT_EQ(result->ShellStatus(), 1);
    EXPECT_NE(result->standardError.find("not a regular file"), std::string::npos)
        << result->standardError;
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"special.ild"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialInputFile,
    ::testing::Values(SpecialInput {"fifo", MakeFifo}, SpecialInput {"device", MakeDevice}),
    [](const ::testing::TestParamInfo<SpecialInput>& row) { return std::string(row.param.name); });

class GrownInputFile : public testing::ToolFixture { };

// The buffer of a small file is as small as the file; a file that grew after it was opened
// is still read to its new end, in runs and in long looks ahead.
TEST_F(GrownInputFile, IsReadPastTheLengthItHadWhenOpened)
{
    const std::string path = PathOf("grows.bin");
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    InputFile input(path);
    EXPECT_EQ(input.ByteAt(1), 0);
    EXPECT_EQ(input.RunAt(91, 10).size, 10u);

    std::vector<uint8_t> grown(300000);
    for (size_t i = 0; i < grown.size(); ++i)
        grown[i] = static_cast<uint8_t>(i * 7 + 1);
    {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::write(descriptor, grown.data(), grown.size()),
            static_cast<ssize_t>(grown.size()));
        ::close(descriptor);
    }
    EXPECT_EQ(input.Size(), 100);
    EXPECT_EQ(input.ByteAt(101), grown[0]);
    const InputFile::Run run = input.RunAt(150, 1);
    ASSERT_GE(run.size, 1u);
    EXPECT_EQ(run.data[0], grown[49]);
    const uint8_t* far = input.PeekAt(1001, grown.size() - 1000);
    EXPECT_TRUE(std::equal(far, far + grown.size() - 1000, grown.begin() + 900));
    EXPECT_THROW(input.PeekAt(101, grown.size() + 1), EndsEarly);
}

}  // namespace
}  // namespace orbivane
