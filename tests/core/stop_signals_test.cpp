#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/output_file.h"
#include "files/stop_signals.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

// What a child prints when it goes on past the point where the stop came.
constexpr int kWentOn = 5;

// The whole of what the child wrote on its standard error.
::testing::Matcher<const std::string&> StrEq(const std::string& text)
{
    return ::testing::Matcher<const std::string&>(text);
}

std::string StopLine(const char* program, int number, bool removed)
{
    return std::string(program) + ": stopped by signal " + std::to_string(number) + " (" +
        strsignal(number) + ")" + (removed ? "; nothing was written" : "") + "\n";
}

// Each test acts in a child process of its own, forked where the stop handlers are
// installed and the signal is raised; the scratch folder is looked at afterwards in the test.
class StopSignalsDeathTest : public testing::ToolFixture { };

TEST_F(StopSignalsDeathTest, AStopBeforeAnyOutputIsOpenSaysSoPlainlyAndEndsWithTheSignal)
{
    EXPECT_EXIT(
        {
            InstallStopHandlers("stopped", AfterSave::kFinishProgram);
            raise(SIGTERM);
            _exit(kWentOn);
        },
        ::testing::KilledBySignal(SIGTERM), StrEq(StopLine("stopped", SIGTERM, false)));
}

// As under nohup: a signal that was ignored when the program started stays ignored.
TEST_F(StopSignalsDeathTest, AStopIgnoredAtStartStaysIgnored)
{
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            InstallStopHandlers("stopped", AfterSave::kFinishProgram);
            raise(SIGHUP);
            _exit(kWentOn);
        },
        ::testing::ExitedWithCode(kWentOn), StrEq(""));
}

// Commit steps that raise a stop signal while they run, as a stop from outside would arrive
// at that moment; the rename may also fail.
class StoppingCalls : public CommitCalls {
public:
    enum Step { kDataSync, kRename, kSyncFolder };

    StoppingCalls(Step step, bool failRename) : step_(step), failRename_(failRename) { }

    int DataSync(int descriptor) override
    {
        Arrive(kDataSync);
        return CommitCalls::DataSync(descriptor);
    }

    // The stop comes once the rename has done, or failed to do, its work.
    int Rename(const char* from, const char* to) override
    {
        int result = -1;
        if (failRename_)
            errno = EXDEV;
        else
            result = CommitCalls::Rename(from, to);
        const int error = errno;
        Arrive(kRename);
        errno = error;
        return result;
    }

    int SyncFolder(int descriptor) override
    {
        Arrive(kSyncFolder);
        return CommitCalls::SyncFolder(descriptor);
    }

private:
    void Arrive(Step step) const
    {
        if (step == step_)
            raise(SIGTERM);
    }

    Step step_;
    bool failRename_;
};

struct StopCase {
    const char* name;
    StoppingCalls::Step step;
    bool failRename;
    AfterSave afterSave;
    bool stopped;  // ended by the signal, with "nothing was written"; else exited
    int exitCode;  // when it exited
    const char* left;  // what out.ild holds afterwards
};

void PrintTo(const StopCase& row, std::ostream* out)
{
    *out << row.name;
}

class StopDuringCommit : public StopSignalsDeathTest,
                         public ::testing::WithParamInterface<StopCase> { };

TEST_P(StopDuringCommit, BeforeTheRenameRemovesTheTemporaryAfterItFinishesTheSave)
{
    const StopCase& row = GetParam();
    const std::string path = PathOf("out.ild");
    testing::IldaBytes().Text("old").WriteTo(path);
    const auto commit = [&] {
        InstallStopHandlers("saving", row.afterSave);
        StoppingCalls calls(row.step, row.failRename);
        try {
            OutputFile output(path, calls);
            output.PutText("new");
            output.Commit();
        } catch (const WriteError&) {
            _exit(kWentOn + 1);
        }
        _exit(kWentOn);
    };
    if (row.stopped)
        EXPECT_EXIT(
            commit(), ::testing::KilledBySignal(SIGTERM), StrEq(StopLine("saving", SIGTERM, true)));
    else
        EXPECT_EXIT(commit(), ::testing::ExitedWithCode(row.exitCode), StrEq(""));
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"out.ild"});
    const auto bytes = testing::ReadAll(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), row.left);
}

// The batch program goes on to its end after a stop that came once the file was in place, and
// ends as it would; the window's program ends when the commit does, with status 0.
INSTANTIATE_TEST_SUITE_P(Steps, StopDuringCommit,
    ::testing::Values(StopCase {"in_the_data_sync", StoppingCalls::kDataSync, false,
                          AfterSave::kFinishProgram, true, 0, "old"},
        StopCase {"with_a_failing_rename", StoppingCalls::kRename, true, AfterSave::kFinishProgram,
            true, 0, "old"},
        StopCase {"right_after_the_rename", StoppingCalls::kRename, false,
            AfterSave::kFinishProgram, false, kWentOn, "new"},
        StopCase {"in_the_folder_sync", StoppingCalls::kSyncFolder, false,
            AfterSave::kFinishProgram, false, kWentOn, "new"},
        StopCase {"in_the_window_before_the_rename", StoppingCalls::kDataSync, false,
            AfterSave::kEndAfterCommit, true, 0, "old"},
        StopCase {"in_the_window_right_after_the_rename", StoppingCalls::kRename, false,
            AfterSave::kEndAfterCommit, false, 0, "new"},
        StopCase {"in_the_window_in_the_folder_sync", StoppingCalls::kSyncFolder, false,
            AfterSave::kEndAfterCommit, false, 0, "new"}),
    [](const ::testing::TestParamInfo<StopCase>& row) { return std::string(row.param.name); });

// A stop that the batch program passed over after its save must not make it exit 128 + N
// later on: it finishes, and its main returns its own status.
TEST_F(StopSignalsDeathTest, AfterASavedFileLaterStopsOfTheBatchProgramArePassedOverToo)
{
    const std::string path = PathOf("out.ild");
    EXPECT_EXIT(
        {
            InstallStopHandlers("saving", AfterSave::kFinishProgram);
            OutputFile output(path);
            output.PutText("new");
            output.Commit();
            raise(SIGINT);
            _exit(kWentOn);
        },
        ::testing::ExitedWithCode(kWentOn), StrEq(""));
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"out.ild"});
}

// The window's program goes on after a save, so its stops work again once the commit is done.
TEST_F(StopSignalsDeathTest, AfterASavedFileTheWindowsProgramStopsAgain)
{
    const std::string path = PathOf("out.ild");
    EXPECT_EXIT(
        {
            InstallStopHandlers("window", AfterSave::kEndAfterCommit);
            OutputFile output(path);
            output.PutText("new");
            output.Commit();
            raise(SIGINT);
            _exit(kWentOn);
        },
        ::testing::KilledBySignal(SIGINT), StrEq(StopLine("window", SIGINT, false)));
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"out.ild"});
}

}  // namespace
}  // namespace orbivane
