/*
 * Runs the batch program as a child process and cuts its export off from outside, by a signal, a
 * file size limit or a FIFO as target, then checks that the target is as it was and no temporary
 * is left. The signal tests share one path: write a large input and a target, start the child,
 * wait until a temporary shows up in the scratch folder, send the signal, then look at the exit
 * status and the folder. Waiting for the temporary has to come before the signal, or the stop
 * could arrive while there is still nothing to remove.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "support/child_program.h"
#include "support/processors.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using testing::IldaBytes;

// The batch program when its export is cut off from outside.
class StoppedExport : public testing::ToolFixture {
protected:
    // A frame of 32000 points: 1000 frames of it, three turns, make about 256 MB, so that the
    // export is still running when the test acts.
    std::string BigInput()
    {
        IldaBytes bytes;
        bytes.Header(0, 32000, 0, 1);
        // The casts keep the low eight bits, so each coordinate wraps round: with i = 37, i * 7 =
        // 259 becomes 3. The points therefore jump back and forth across the picture.
        for (int i = 0; i < 32000; ++i)
            bytes.Point3D(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7),
                static_cast<uint8_t>(i * 3), i % 5 == 0 ? 64 : 0);
        return Write("in.ild", bytes.EndSection());
    }

    // Known bytes at the target before the export starts; ExpectTargetAsItWas compares with
    // exactly this text, so the two must change together.
    std::string OldTarget()
    {
        IldaBytes old;
        return Write("out.ild", old.Text("old bytes"));
    }

    std::vector<std::string> Render(const std::string& frames)
    {
        return {ORBIVANE_RENDER, "--frames", frames, "--revolutions", "3", PathOf("in.ild"),
            PathOf("out.ild")};
    }

    // Waits until the temporary file holds at least bytes; false if it never does.
    bool WaitForTemporary(off_t bytes)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            // The temporary's name isn't assumed: whatever is neither the input nor one of the two
            // targets counts. A test that puts another file in the folder must add its name here,
            // or the wait ends at once. A file that vanishes between the listing and stat makes
            // stat fail and is passed over.
            for (const std::string& name : FolderEntries()) {
                struct stat info { };
                if (name != "in.ild" && name != "out.ild" && name != "out.gif" &&
                    stat(PathOf(name).c_str(), &info) == 0 && info.st_size >= bytes)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void ExpectTargetAsItWas()
    {
        // The whole listing is compared, so a temporary left behind fails here even when the
        // target's bytes are right.
        EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild", "out.ild"}));
        const auto bytes = testing::ReadAll(PathOf("out.ild"));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old bytes");
    }
};

class StopSignal : public StoppedExport, public ::testing::WithParamInterface<int> { };

TEST_P(StopSignal, RemovesTheTemporaryAndExitsWith128PlusTheSignal)
{
    const int number = GetParam();
    BigInput();
    OldTarget();
    testing::ChildProgram child(Render("1000"));
    // 4 << 20 is 4 MiB, a small part of the roughly 256 MB to come: output is well under way and
    // far from done.
    ASSERT_TRUE(WaitForTemporary(4 << 20)) << "the export never got going";
    ASSERT_EQ(kill(child.Pid(), number), 0);
    const auto result = child.WaitFor(std::chrono::seconds(60));
    ASSERT_TRUE(result) << "the stopped export did not end";
    // For example 143 for SIGTERM, which is 15, and 130 for SIGINT, which is 2.
    EXPECT_EQ(result->ShellStatus(), 128 + number);
    EXPECT_EQ(result->standardError,
        "orbivane-render: stopped by signal " + std::to_string(number) + " (" + strsignal(number) +
            "); nothing was written\n");
    ExpectTargetAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGPIPE),
    [](const ::testing::TestParamInfo<int>& row) { return std::string(sigabbrev_np(row.param)); });

// The export's threads make no difference to a stop: on one processor there are none.
class StopOnProcessors : public StoppedExport, public ::testing::WithParamInterface<int> { };

TEST_P(StopOnProcessors, RemovesTheTemporaryAndExitsWith128PlusTheSignal)
{
    // Declared before the child so that the child starts under it, and kept until the test ends.
    const testing::HeldToProcessors held(GetParam());
    BigInput();
    OldTarget();
    testing::ChildProgram child(Render("1000"));
    ASSERT_TRUE(WaitForTemporary(4 << 20)) << "the export never got going";
    ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
    const auto result = child.WaitFor(std::chrono::seconds(60));
    ASSERT_TRUE(result) << "the stopped export did not end";
    EXPECT_EQ(result->ShellStatus(), 128 + SIGTERM);
    EXPECT_EQ(result->standardError,
        "orbivane-render: stopped by signal " + std::to_string(SIGTERM) + " (" +
            strsignal(SIGTERM) + "); nothing was written\n");
    ExpectTargetAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Processors, StopOnProcessors, ::testing::Values(1, 2, 3, CPU_SETSIZE),
    [](const ::testing::TestParamInfo<int>& row) {
        // CPU_SETSIZE is the row without a narrower limit, so it is named "all" instead of by its
        // number.
        return row.param == CPU_SETSIZE ? std::string("all") : std::to_string(row.param);
    });

TEST_F(StoppedExport, AStoppedGifRemovesItsTemporaryAndLeavesTheTargetAsItWas)
{
    BigInput();
    IldaBytes old;
    Write("out.gif", old.Text("old bytes"));
    // Each image of these long lines takes a while to draw: the temporary is there long
    // before the GIF is complete.
    testing::ChildProgram child(
        {ORBIVANE_RENDER, "--frames", "1000", PathOf("in.ild"), PathOf("out.gif")});
    // Zero bytes is enough: the temporary counts as soon as it exists, even while empty.
    ASSERT_TRUE(WaitForTemporary(0)) << "the export never got going";
    ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
    const auto result = child.WaitFor(std::chrono::seconds(60));
    ASSERT_TRUE(result) << "the stopped export did not end";
    EXPECT_EQ(result->ShellStatus(), 128 + SIGTERM);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild", "out.gif"}));
    const auto bytes = testing::ReadAll(PathOf("out.gif"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old bytes");
}

TEST_F(StoppedExport, AFileSizeLimitIsAWriteErrorThatLeavesTheTargetAsItWas)
{
    BigInput();
    OldTarget();
    // Ten frames come to about 2.5 MB, far past the limit of 102400 bytes, so the write fails
    // partway without any signal sent by the test.
    const auto result = testing::RunProgram(Render("10"), {.fileSize = 100 * 1024});
    EXPECT_EQ(result.ShellStatus(), 1);
    EXPECT_NE(result.standardError.find(std::strerror(EFBIG)), std::string::npos)
        << result.standardError;
    ExpectTargetAsItWas();
}

// The repaired copy is written as every output is: the same failure, the target left as it was.
TEST_F(StoppedExport, AFixUnderAFileSizeLimitLeavesTheTargetAsItWas)
{
    BigInput();
    OldTarget();
    const auto result = testing::RunProgram(
        {ORBIVANE_RENDER, "--fix", PathOf("in.ild"), PathOf("out.ild")}, {.fileSize = 100 * 1024});
    EXPECT_EQ(result.ShellStatus(), 1);
    EXPECT_NE(result.standardError.find(std::strerror(EFBIG)), std::string::npos)
        << result.standardError;
    ExpectTargetAsItWas();
}

TEST_F(StoppedExport, AFifoAsTargetIsRefusedAndLeftAFifo)
{
    BigInput();
    ASSERT_EQ(mkfifo(PathOf("out.ild").c_str(), 0644), 0);
    testing::ChildProgram child(Render("10"));
    // Opening a FIFO for writing can block until a reader comes, and none does here. The time
    // limit turns such a hang into a failure.
    const auto result = child.WaitFor(std::chrono::seconds(60));
    ASSERT_TRUE(result) << "orbivane-render waited on the FIFO";
    EXPECT_EQ(result->ShellStatus(), 1);
    EXPECT_NE(result->standardError.find("not a regular file"), std::string::npos)
        << result->standardError;
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> {"in.ild", "out.ild"}));
    // A finished export renamed over the target would leave the same two names in the folder, so
    // the file's type is checked as well.
    EXPECT_TRUE(std::filesystem::is_fifo(PathOf("out.ild")));
}

}  // namespace
}  // namespace orbivane
