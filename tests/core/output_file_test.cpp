#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "files/errors.h"
#include "files/output_file.h"
#include "support/file_size_limit.h"
#include "support/tool_fixture.h"

namespace orbivane {
namespace {

using Bytes = std::vector<uint8_t>;

void WriteText(const std::string& path, const std::string& text)
{
    testing::IldaBytes bytes;
    bytes.Text(text).WriteTo(path);
}

std::string TextOf(const std::string& path)
{
    const Bytes bytes = testing::ReadAll(path);
    return {bytes.begin(), bytes.end()};
}

// Adds to the scratch folder a snapshot of its contents, which tests compare before and after, and
// a whole save in one call.
class OutputFileTest : public testing::ToolFixture {
protected:
    // What is in the scratch folder and below, with each entry's kind and a link's text.
    std::map<std::string, std::string> Listing() const
    {
        std::map<std::string, std::string> listing;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().lexically_relative(folder).string();
            struct stat info { };
            // lstat describes a link itself, where stat would follow it and fail on a dangling
            // one.
            lstat(entry.path().c_str(), &info);
            std::string kind = std::to_string(info.st_mode & S_IFMT);
            if (S_ISLNK(info.st_mode))
                kind += " -> " + std::filesystem::read_symlink(entry.path()).string();
            // Only regular files are read: opening a fifo that has no writer would block the test.
            if (S_ISREG(info.st_mode))
                kind += " " + TextOf(entry.path().string());
            listing[name] = kind;
        }
        return listing;
    }

    // Nothing stands under the path until the commit, so a save without it would leave no file.
    void Save(const std::string& path, const std::string& text)
    {
        OutputFile output(path);
        output.PutText(text);
        output.Commit();
    }
};

// What stands where the file is to be written; false when this machine cannot make it.
struct Obstacle {
    const char* name;
    // Makes the obstacle at path, with helpers in folder if it needs them. On failure errno must
    // still hold the cause, as the skip message prints it.
    bool (*make)(const std::string& folder, const std::string& path);
    // Text that the refusal's message must contain; the rest of the message is free.
    const char* reason;
};

// GoogleTest finds this by its name and argument types; without it a row would be printed as raw
// bytes.
void PrintTo(const Obstacle& row, std::ostream* out)
{
    *out << row.name;
}

class SpecialTarget : public OutputFileTest, public ::testing::WithParamInterface<Obstacle> { };

// The constructor alone must refuse the target, before any byte is put, and must neither follow,
// replace nor remove what stands there, nor leave a temporary behind.
TEST_P(SpecialTarget, IsRefusedAndLeftAsItWas)
{
    const std::string target = PathOf("target.ild");
    if (!GetParam().make(folder.string(), target))
        GTEST_SKIP() << "cannot make a " << GetParam().name << " here: " << std::strerror(errno);
    const auto before = Listing();
    try {
        OutputFile output(target);
        // Reached only if no exception came; FAIL also returns from the test.
        FAIL() << "a " << GetParam().name << " was taken as an output file";
    } catch (const CannotOpen& refused) {
        EXPECT_NE(std::string(refused.what()).find(GetParam().reason), std::string::npos)
            << refused.what();
    }
    EXPECT_EQ(Listing(), before);
}

// The lambdas capture nothing, as they must to become plain function pointers. The links hold
// relative names, which the system resolves from the folder the link is in, so "sub" means the
// folder made just before it.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialTarget,
    ::testing::Values(Obstacle {"fifo",
                          [](const std::string&, const std::string& path) {
                              return mkfifo(path.c_str(), 0644) == 0;
                          },
                          "not a regular file"},
        Obstacle {"folder",
            [](const std::string&, const std::string& path) {
                return mkdir(path.c_str(), 0755) == 0;
            },
            "not a regular file"},
        Obstacle {"link_to_folder",
            [](const std::string& folder, const std::string& path) {
                return mkdir((folder + "/sub").c_str(), 0755) == 0 &&
                    symlink("sub", path.c_str()) == 0;
            },
            "not a regular file"},
        Obstacle {"link_to_fifo",
            [](const std::string& folder, const std::string& path) {
                return mkfifo((folder + "/pipe").c_str(), 0644) == 0 &&
                    symlink("pipe", path.c_str()) == 0;
            },
            "not a regular file"},
        Obstacle {"dangling_link",
            [](const std::string&, const std::string& path) {
                return symlink("missing.ild", path.c_str()) == 0;
            },
            "a link to no file"},
        // Only root may make a device node; the null device's, in the scratch folder.
        Obstacle {"device",
            [](const std::string&, const std::string& path) {
                return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
            },
            "not a regular file"}),
    [](const ::testing::TestParamInfo<Obstacle>& row) { return std::string(row.param.name); });

// Bytes put one by one, reserved and put in runs of many lengths, through several buffers'
// worth: the file holds them in their order, whatever pieces they were written out in.
TEST_F(OutputFileTest, BytesPutInPiecesOfAnyLengthComeOutInTheirOrder)
{
    // 262143 and 262145 lie one byte to either side of 256 KiB, so pieces end just short of that
    // size and just past it.
    const size_t lengths[] = {1, 7, 32, 4095, 262143, 262145, 300000, ByteSink::kMaxReserve};
    Bytes expected;
    OutputFile output(PathOf("out.ild"));
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < std::size(lengths); ++i) {
            // Steps of 5 through 8 entries visit each length once in a round: round 0 takes
            // entries 0, 5, 2, 7, 4, 1, 6, 3. The next round shifts them by one, so a length that
            // went through Reserve in round 0 goes through PutBytes in round 1, and the other way
            // round.
            const size_t length = lengths[(i * 5 + static_cast<size_t>(round)) % std::size(lengths)];
            Bytes piece(length);
            // The values depend on the position in the file as well as in the piece, so bytes that
            // are lost, doubled or swapped show up in the comparison.
            for (size_t j = 0; j < length; ++j)
                piece[j] = static_cast<uint8_t>(expected.size() + j * 7 + i);
            expected.insert(expected.end(), piece.begin(), piece.end());
            // Reserve hands out room that the caller fills afterwards, and the whole length counts
            // as put at once, which the position check below relies on.
            if (length == 1)
                output.Put(piece[0]);
            else if (i % 2 == 0)
                std::copy(piece.begin(), piece.end(), output.Reserve(length));
            else
                output.PutBytes(piece);
            EXPECT_EQ(output.Position(), expected.size());
        }
    }
    output.Commit();
    EXPECT_TRUE(testing::ReadAll(PathOf("out.ild")) == expected);
}

// Frames reserve room of every length, but the system is handed whole 256 KiB pieces at
// multiples of that in the file, the rest held back until the commit: between puts the
// temporary holds whole pieces only, and they are the first bytes put.
TEST_F(OutputFileTest, BytesReachTheFileInWholePiecesUntilTheCommit)
{
    constexpr size_t kPiece = 256 << 10;
    // 300007 bytes make one whole piece of 262144 and leave 37863 over; 524289 is two pieces and
    // one byte. The lengths thus keep moving the end of the data against the piece boundaries.
    const size_t lengths[] = {300007, 4093, ByteSink::kMaxReserve, 777777, 1, 524289};
    Bytes expected;
    OutputFile output(PathOf("out.ild"));
    const std::vector<std::string> entries = FolderEntries();
    // Before the commit the temporary is the only entry, which is how the test learns its name.
    ASSERT_EQ(entries.size(), 1u);
    const std::string temporary = PathOf(entries.front());
    off_t written = 0;
    for (int round = 0; round < 4; ++round) {
        for (const size_t length : lengths) {
            uint8_t* room = output.Reserve(length);
            // This pattern repeats every 1792 bytes, which does not divide 256 KiB, so a piece
            // written in its neighbour's place would not match.
            for (size_t j = 0; j < length; ++j)
                room[j] = static_cast<uint8_t>((expected.size() + j) * 13 / 7);
            // The room is read back here, before the next Reserve, as the test does not count on
            // it staying valid after that.
            expected.insert(expected.end(), room, room + length);
            struct stat info { };
            // The size is asked for by name while the output is still open, so it shows what the
            // system has been handed and not what is still buffered.
            ASSERT_EQ(stat(temporary.c_str(), &info), 0);
            EXPECT_EQ(info.st_size % static_cast<off_t>(kPiece), 0)
                << "after " << expected.size() << " bytes put";
            written = info.st_size;
        }
    }
    // A size of 0 is a multiple of the piece too, so without this check an output that held
    // everything back would pass the loop.
    ASSERT_GT(written, 0) << "nothing was written before the commit";
    const Bytes held = testing::ReadAll(temporary);
    // Only as many bytes as the temporary holds are compared; the tail still in the buffer is not
    // there yet.
    EXPECT_TRUE(std::equal(held.begin(), held.end(), expected.begin()));
    output.Commit();
    EXPECT_TRUE(testing::ReadAll(PathOf("out.ild")) == expected);
}

// Room claimed for the bytes ahead changes none of them, nor where a write past the file-size
// limit fails, nor its message.
TEST_F(OutputFileTest, ClaimedRoomChangesNoByteAndNoFailure)
{
    const Bytes bytes(3 << 20, 0x5A);
    // The output lives only within this call, so it is gone, by return or by exception, before the
    // folder is looked at.
    const auto save = [&](bool claim, const std::string& name) {
        OutputFile output(PathOf(name));
        if (claim)
            output.ClaimRoom(bytes.size());
        output.PutBytes(bytes);
        output.Commit();
    };
    save(true, "claimed.ild");
    EXPECT_TRUE(testing::ReadAll(PathOf("claimed.ild")) == bytes);
    struct stat info { };
    ASSERT_EQ(stat(PathOf("claimed.ild").c_str(), &info), 0);
    // st_blocks counts units of 512 bytes, whatever the file system's block size. For 3 MiB of
    // data at most 4 MiB may be taken up, so room claimed far past the end must not stay with the
    // file.
    EXPECT_LE(static_cast<uint64_t>(info.st_blocks) * 512, bytes.size() + (1 << 20));
    std::string failures[2];
    {
        // The limit falls 5 bytes into the fifth piece of 256 KiB, so the failure comes in the
        // middle of a piece. It is lifted at the end of this block.
        const testing::FileSizeLimit limit((1 << 20) + 5);
        for (const bool claim : {false, true}) {
            try {
                save(claim, "limited.ild");
            } catch (const WriteError& failure) {
                // The flag serves as the index: 0 without a claim, 1 with one. If nothing is
                // thrown the text stays empty and the comparison with the message fails.
                failures[claim] = failure.what();
            }
        }
    }
    EXPECT_EQ(failures[0], "write error: File too large");
    EXPECT_EQ(failures[1], failures[0]);
    EXPECT_FALSE(std::filesystem::exists(PathOf("limited.ild")));
}

// A system that will not claim room, for any of its reasons, ends the claims: the output is
// written and put in place as without them, and no claim is tried again.
class RefusedClaims : public CommitCalls {
public:
    explicit RefusedClaims(int reason) : reason_(reason) { }

    // Answers as the system call would, with -1 and the cause in errno, and never reaches the
    // system.
    int ClaimRoom(int, off_t, off_t) override
    {
        ++tries;
        errno = reason_;
        return -1;
    }

    int tries = 0;

private:
    const int reason_;
};

class RefusedClaim : public OutputFileTest, public ::testing::WithParamInterface<int> { };

TEST_P(RefusedClaim, EndsTheClaimsAndTheOutputIsWrittenAllTheSame)
{
    // Declared outside the block below because the output uses it until it is destroyed, and its
    // count is read after that.
    RefusedClaims calls(GetParam());
    Bytes expected;
    {
        OutputFile output(PathOf("out.ild"), calls);
        for (int megabyte = 0; megabyte < 4; ++megabyte) {
            // The argument is a size counted from the start of the file, not an addition: the
            // rounds ask for 2, 3, 4 and 5 MiB. Each asks for more than the one before, so each
            // would be a reason to try again.
            output.ClaimRoom(output.Position() + (2 << 20));
            // Each megabyte has its own letter, A to D, so one written in another's place is
            // noticed.
            const Bytes bytes(1 << 20, static_cast<uint8_t>(0x41 + megabyte));
            output.PutBytes(bytes);
            expected.insert(expected.end(), bytes.begin(), bytes.end());
        }
        output.Commit();
    }
    // The first refusal must be remembered for the rest of the output.
    EXPECT_EQ(calls.tries, 1);
    EXPECT_TRUE(testing::ReadAll(PathOf("out.ild")) == expected);
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"out.ild"});
}

// The claim may fail because the file system does not support it, the disk is too full or the size
// is over a limit; none of these may fail the output itself.
INSTANTIATE_TEST_SUITE_P(Reasons, RefusedClaim, ::testing::Values(EOPNOTSUPP, ENOSPC, EFBIG),
    [](const ::testing::TestParamInfo<int>& row) {
        // The GNU function gives the constant's name, such as ENOSPC, which is a valid test name
        // where the message with its spaces is not.
        return std::string(strerrorname_np(row.param));
    });

TEST_F(OutputFileTest, ALinkToAFileStaysAndTheFileItNamesIsReplaced)
{
    ASSERT_EQ(mkdir(PathOf("real").c_str(), 0755), 0);
    WriteText(PathOf("real/out.ild"), "old");
    // A mode that differs from the usual 0644 shows whether the new file took it over from the old
    // one.
    ASSERT_EQ(chmod(PathOf("real/out.ild").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real/out.ild", PathOf("link.ild").c_str()), 0);

    Save(PathOf("link.ild"), "new bytes");

    // The full listing also proves that no temporary stays behind, in the link's folder or in the
    // one it points into.
    EXPECT_EQ(Listing(),
        (std::map<std::string, std::string> {
            {"link.ild", std::to_string(S_IFLNK) + " -> real/out.ild"},
            {"real", std::to_string(S_IFDIR)},
            {"real/out.ild", std::to_string(S_IFREG) + " new bytes"}}));
    struct stat info { };
    ASSERT_EQ(stat(PathOf("real/out.ild").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The temporary's name must fit wherever the target's fits.
TEST_F(OutputFileTest, NamesUpToTheLimitAreWrittenAndReplaced)
{
    if (pathconf(folder.c_str(), _PC_NAME_MAX) < 255)
        GTEST_SKIP() << "this file system takes shorter names";
    // 255 bytes is the longest name allowed here, so a temporary named after the target with
    // something added would not fit.
    for (const size_t length : {248u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".ild";
        // The first save makes the file and the second replaces it, so both ways of committing
        // meet the long name.
        Save(PathOf(name), "first");
        Save(PathOf(name), "second");
        EXPECT_EQ(FolderEntries(), std::vector<std::string> {name});
        EXPECT_EQ(TextOf(PathOf(name)), "second");
        // The next length expects to find its own file alone in the folder.
        std::filesystem::remove(PathOf(name));
    }
}

// A folder that may be written lets a rename replace any file in it; a plain user must still
// not save over a file they may not write. As root the tests act as the user nobody, in a
// child process, on their own file of mode 0444 and on root's of 0640.
class ReadOnlyTargetDeathTest : public OutputFileTest {
protected:
    static constexpr uid_t kNobody = 65534;

    // In the child: root becomes nobody, any other user stays who they are.
    static bool BecomeThePlainUser(bool root)
    {
        // The groups must go first: once setuid has given up root, the process may no longer
        // change them, and root's groups could still grant access.
        return !root ||
            (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
    }
};

TEST_F(ReadOnlyTargetDeathTest, IsRefusedForAPlainUserAndLeftAsItWas)
{
    const bool root = geteuid() == 0;
    // The plain user must be able to create and rename files here, or the refusal could come from
    // the folder instead of the file.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0) << std::strerror(errno);
    std::vector<std::string> readOnly {PathOf("own.ild")};
    WriteText(readOnly[0], "old");
    if (root) {
        // The file is given to nobody, so the child is refused a file of its own, one whose mode
        // it could change.
        ASSERT_EQ(chown(readOnly[0].c_str(), kNobody, kNobody), 0) << std::strerror(errno);
        // This one stays with root, and mode 0640 gives others nothing.
        readOnly.push_back(PathOf("others.ild"));
        WriteText(readOnly[1], "old");
        ASSERT_EQ(chmod(readOnly[1].c_str(), 0640), 0) << std::strerror(errno);
    }
    // The mode is set last, because a plain user could not write the text into a file already at
    // 0444.
    ASSERT_EQ(chmod(readOnly[0].c_str(), 0444), 0) << std::strerror(errno);
    const auto before = Listing();
    // The block runs in a child process, so the change of user ends with it. The exit code tells
    // what happened: 2 if the user could not be changed, 3 if a file was accepted, 4 if the
    // message was another one, which is then printed, and 0 if each file was refused as expected.
    EXPECT_EXIT(
        {
            if (!BecomeThePlainUser(root))
                _exit(2);
            for (const std::string& path : readOnly) {
                try {
                    OutputFile output(path);
                    _exit(3);
                } catch (const CannotOpen& refused) {
                    if (std::string(refused.what()) != "cannot be written: the file is read-only") {
                        std::fputs(refused.what(), stderr);
                        _exit(4);
                    }
                }
            }
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The child worked on the same folder, so anything it changed or left there shows up here.
    EXPECT_EQ(Listing(), before);
    // The same user may write a new file there: the refusal is the file's, not the folder's.
    EXPECT_EXIT(
        {
            if (!BecomeThePlainUser(root))
                _exit(2);
            Save(PathOf("new.ild"), "new");
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(TextOf(PathOf("new.ild")), "new");
}

// Root is not held back by the mode bits, so the check for a read-only file must ask whether this
// user may write, not just look at the mode.
TEST_F(OutputFileTest, RootStillReplacesAReadOnlyFileAndKeepsItsMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may write any file";
    const std::string path = PathOf("out.ild");
    WriteText(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0) << std::strerror(errno);
    Save(path, "new");
    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_EQ(TextOf(path), "new");
}

// Records the calls that put a file in place, checking what each is handed.
class RecordingCalls : public CommitCalls {
public:
    explicit RecordingCalls(const std::filesystem::path& folder) : folder_(folder) { }

    // The size is read from the file itself, so the recorded text also proves that the buffered
    // bytes had been written out by the time of the sync.
    int DataSync(int descriptor) override
    {
        struct stat info { };
        fstat(descriptor, &info);
        calls.push_back("data sync of " + std::to_string(info.st_size) + " bytes");
        // The call is recorded before it fails, so the failing call is the last one in the list.
        if (failDataSync) {
            errno = EIO;
            return -1;
        }
        return CommitCalls::DataSync(descriptor);
    }

    int Rename(const char* from, const char* to) override
    {
        // Reading the source at this moment proves that it is complete before it takes the
        // target's name.
        calls.push_back(std::string("rename of ") + TextOf(from));
        // A rename works only within one file system, so the temporary must be made beside its
        // target.
        EXPECT_EQ(
            std::filesystem::path(from).parent_path(), std::filesystem::path(to).parent_path());
        if (failRename) {
            errno = EXDEV;
            return -1;
        }
        return CommitCalls::Rename(from, to);
    }

    // Only a descriptor arrives, so the folder is recognised by its device and inode numbers,
    // which together identify it.
    int SyncFolder(int descriptor) override
    {
        struct stat synced {
        }, expected {};
        fstat(descriptor, &synced);
        stat(folder_.c_str(), &expected);
        calls.push_back(synced.st_ino == expected.st_ino && synced.st_dev == expected.st_dev
                ? "sync of the folder"
                : "sync of something else");
        if (failFolderSync) {
            errno = EIO;
            return -1;
        }
        return CommitCalls::SyncFolder(descriptor);
    }

    int ChangeOwner(int descriptor, uid_t owner, gid_t group) override
    {
        calls.push_back(OwnerCall(owner, group));
        // Only a call that names an owner is refused. An owner of -1 means leave it as it is, so a
        // second call for the group alone still goes through.
        if (failOwner && owner != static_cast<uid_t>(-1)) {
            errno = EPERM;
            return -1;
        }
        return CommitCalls::ChangeOwner(descriptor, owner, group);
    }

    // Builds the same text for the recorder and for the expected lists, so the two cannot drift
    // apart in format.
    static std::string OwnerCall(uid_t owner, gid_t group)
    {
        return "owner " +
            (owner == static_cast<uid_t>(-1) ? std::string("unchanged") : std::to_string(owner)) +
            ", group " + std::to_string(group);
    }

    std::vector<std::string> calls;
    // Each flag makes one call fail and must be set before the commit; the calls that are not
    // failed are really made.
    bool failOwner = false;
    bool failDataSync = false;
    bool failRename = false;
    bool failFolderSync = false;

private:
    const std::filesystem::path& folder_;  // made by the fixture's SetUp, after this
};

class CommitOrder : public OutputFileTest {
protected:
    // If the commit throws, the output is destroyed on the way out, so callers can check at once
    // that its temporary is gone.
    void Commit(const std::string& text)
    {
        OutputFile output(PathOf("out.ild"), calls);
        output.PutText(text);
        output.Commit();
    }

    RecordingCalls calls {folder};
};

// No earlier contents can be lost, so the commit spares the wait: no sync and no change of owner,
// just the rename.
TEST_F(CommitOrder, ANewFileDoesNotWaitForTheDisk)
{
    Commit("new");
    EXPECT_EQ(calls.calls, std::vector<std::string> {"rename of new"});
}

TEST_F(CommitOrder, AReplacedFileIsOnTheDiskBeforeTheRenameAndItsFolderAfter)
{
    WriteText(PathOf("out.ild"), "old");
    Commit("new");
    // The order is what keeps a file through a crash: the data must be on the disk before the name
    // points to it, and the folder is synced afterwards so that the rename itself lasts. The owner
    // is the user running the test, who wrote the old file.
    EXPECT_EQ(calls.calls,
        (std::vector<std::string> {RecordingCalls::OwnerCall(geteuid(), getegid()),
            "data sync of 3 bytes", "rename of new", "sync of the folder"}));
    EXPECT_EQ(TextOf(PathOf("out.ild")), "new");
}

// Where the owner may not be given away, the group is still kept if it may be, and the file is
// replaced all the same.
TEST_F(CommitOrder, AnOwnerThatMayNotBeSetStillLetsTheFileBeReplaced)
{
    WriteText(PathOf("out.ild"), "old");
    calls.failOwner = true;
    Commit("new");
    // The first call asks for owner and group together; after its refusal the second asks for the
    // group alone, and the commit goes on.
    EXPECT_EQ(calls.calls,
        (std::vector<std::string> {RecordingCalls::OwnerCall(geteuid(), getegid()),
            RecordingCalls::OwnerCall(static_cast<uid_t>(-1), getegid()), "data sync of 3 bytes",
            "rename of new", "sync of the folder"}));
    EXPECT_EQ(TextOf(PathOf("out.ild")), "new");
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    const std::string path = PathOf("out.ild");
    WriteText(path, "old");
    // Neither id is root's, so a file that merely kept its maker's ids would fail the checks.
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0) << std::strerror(errno);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0) << std::strerror(errno);
    Save(path, "new");
    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(TextOf(path), "new");
}

// A change of owner clears the set-user-id and set-group-id bits, so the owner must be set
// before the mode.
TEST_F(OutputFileTest, AReplacedFileKeepsItsSetIdBits)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    const std::string path = PathOf("out.ild");
    WriteText(path, "old");
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0) << std::strerror(errno);
    // The set-id bits must come after chown here as well, or the test would clear them itself.
    ASSERT_EQ(chmod(path.c_str(), 06750), 0) << std::strerror(errno);
    Save(path, "new");
    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 06750u);
    EXPECT_EQ(TextOf(path), "new");
}

TEST_F(OutputFileTest, ANewFileHonoursTheUmask)
{
    // A new file starts from 0666, and the mask 027 takes away the group's write bit and all bits
    // of others, which leaves 0640.
    const mode_t before = umask(027);
    Save(PathOf("out.ild"), "new");
    // The mask belongs to the whole process, so it is put back before a failing assertion can
    // leave the test.
    umask(before);
    struct stat info { };
    ASSERT_EQ(stat(PathOf("out.ild").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(CommitOrder, AFailingDataSyncLeavesTheOldFileAndNoTemporary)
{
    WriteText(PathOf("out.ild"), "old");
    calls.failDataSync = true;
    EXPECT_THROW(Commit("new"), WriteError);
    // The list ends with the failed sync: the rename must not be tried with data that may not be
    // on the disk.
    EXPECT_EQ(calls.calls,
        (std::vector<std::string> {
            RecordingCalls::OwnerCall(geteuid(), getegid()), "data sync of 3 bytes"}));
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"out.ild"});
    EXPECT_EQ(TextOf(PathOf("out.ild")), "old");
}

// The temporary is gone once the failure is told, not only once the file is dropped: a caller
// may tell the user while it still holds the file.
TEST_F(CommitOrder, AFailingRenameLeavesNoTemporaryAndAnOldFileAsItWas)
{
    calls.failRename = true;
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "new");
        if (replacing)
            WriteText(PathOf("out.ild"), "old");
        OutputFile output(PathOf("out.ild"), calls);
        output.PutText("new");
        try {
            output.Commit();
            FAIL() << "a failing rename went untold";
        } catch (const WriteError& failure) {
            EXPECT_NE(std::string(failure.what()).find(std::strerror(EXDEV)), std::string::npos)
                << failure.what();
        }
        EXPECT_EQ(FolderEntries(),
            replacing ? std::vector<std::string> {"out.ild"} : std::vector<std::string> {});
        if (replacing) {
            EXPECT_EQ(TextOf(PathOf("out.ild")), "old");
        }
    }
}

// The new file is in place by then; the user is told that it may not last a power cut.
TEST_F(CommitOrder, AFailingFolderSyncIsToldWithTheNewFileInPlace)
{
    WriteText(PathOf("out.ild"), "old");
    calls.failFolderSync = true;
    try {
        Commit("new");
        FAIL() << "a failing folder sync went untold";
    } catch (const WriteError& failure) {
        // This failure has wording of its own because, unlike the others, it leaves the new
        // contents under the name.
        EXPECT_NE(std::string(failure.what()).find("folder could not be synced"), std::string::npos)
            << failure.what();
    }
    // The rename is not undone, and no temporary remains after it.
    EXPECT_EQ(FolderEntries(), std::vector<std::string> {"out.ild"});
    EXPECT_EQ(TextOf(PathOf("out.ild")), "new");
}

}  // namespace
}  // namespace orbivane
