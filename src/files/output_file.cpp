#include "files/output_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "files/errors.h"
#include "files/stop_signals.h"

namespace orbivane {

namespace {

std::string Reason()
{
    return std::strerror(errno);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file that the output replaces: the path itself, or the regular file a link names, so
// that the link is kept. Anything else that exists there (a folder, a FIFO, a device, a link
// to one of these) is refused before it is touched.
std::string TargetOf(const std::string& path)
{
    struct stat info { };
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return path;  // a new file, or a folder that is missing, which mkstemp tells
        throw CannotOpen("cannot be written: " + Reason());
    }
    if (S_ISREG(info.st_mode))
        return path;
    if (!S_ISLNK(info.st_mode))
        throw CannotOpen("cannot be written: not a regular file");
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        if (errno == ENOENT)
            throw CannotOpen("cannot be written: a link to no file");
        throw CannotOpen("cannot be written: " + Reason());
    }
    std::string target(resolved);
    std::free(resolved);
    if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        throw CannotOpen("cannot be written: not a regular file");
    return target;
}

// An existing file that this user may not write is left alone, though a rename in its folder
// could replace it: the permissions say it is not to be changed. Root may write any file.
void RefuseReadOnly(const std::string& target)
{
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS))
        throw CannotOpen("cannot be written: the file is read-only");
}

}  // namespace

int CommitCalls::ClaimRoom(int descriptor, off_t from, off_t length)
{
    return ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, from, length);
}

int CommitCalls::DataSync(int descriptor)
{
    return ::fdatasync(descriptor);
}

int CommitCalls::Rename(const char* from, const char* to)
{
    return std::rename(from, to);
}

int CommitCalls::SyncFolder(int descriptor)
{
    return ::fsync(descriptor);
}

int CommitCalls::ChangeOwner(int descriptor, uid_t owner, gid_t group)
{
    return ::fchown(descriptor, owner, group);
}

CommitCalls& OutputFile::SystemCommitCalls()
{
    static CommitCalls calls;
    return calls;
}

OutputFile::OutputFile(const std::string& path, CommitCalls& calls) : path_(path), calls_(calls)
{
    if (path.empty() || path.back() == '/')
        throw CannotOpen("cannot be written: no file name");
    path_ = TargetOf(path);
    RefuseReadOnly(path_);
    buffer_.resize(kBufferSize);  // before the temporary, so that nothing can throw after it
    // A fixed name rather than one grown from the target's, so that it fits wherever the
    // target's name fits.
    std::string pattern = FolderOf(path_) + "/.orbivane-XXXXXX";
    {
        const StopSignalsHeld held;
        descriptor_ = mkstemp(pattern.data());
        if (descriptor_ < 0)
            throw CannotOpen("cannot be written: " + Reason());
        listedSlot_ = ListTemporary(pattern);
    }
    temporaryPath_ = std::move(pattern);
}

OutputFile::~OutputFile()
{
    Discard();
}

// Only whole pieces are written out: the rest of the buffer, less than a piece, moves to its
// front, which stays at a multiple of kPiece in the file.
void OutputFile::MakeRoom(size_t)
{
    const size_t whole = used_ / kPiece * kPiece;
    WriteAll(buffer_.data(), whole);
    std::memmove(buffer_.data(), buffer_.data() + whole, used_ - whole);
    used_ -= whole;
}

void OutputFile::Flush()
{
    WriteAll(buffer_.data(), used_);
    used_ = 0;
}

void OutputFile::ClaimRoom(uint64_t end)
{
    if (!claims_ || end < claimed_ + kSmallestClaim)
        return;
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        end = std::min<uint64_t>(end, limit.rlim_cur);  // past it the system stops the program
    if (end <= claimed_)
        return;
    const auto from = static_cast<off_t>(claimed_);
    if (calls_.ClaimRoom(descriptor_, from, static_cast<off_t>(end) - from) != 0) {
        claims_ = false;
        return;
    }
    claimed_ = end;
}

void OutputFile::WriteAll(const uint8_t* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t wrote =
            ::write(descriptor_, bytes + done, std::min(count - done, kPiece));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            throw WriteError("write error: " + (wrote < 0 ? Reason() : "nothing written"));
        done += static_cast<size_t>(wrote);
        written_ += static_cast<uint64_t>(wrote);
    }
}

void OutputFile::Commit()
{
    Flush();
    struct stat existing { };
    const bool replacing = stat(path_.c_str(), &existing) == 0;
    if (replacing)
        KeepOwner(existing.st_uid, existing.st_gid);
    // A replaced file keeps its permissions; a new one gets what the umask allows. They are
    // set after the owner, whose change may clear the set-id bits.
    const mode_t mode = replacing ? existing.st_mode & 07777 : NewFileMode();
    if (fchmod(descriptor_, mode) != 0 || (replacing && calls_.DataSync(descriptor_) != 0))
        throw WriteError("write error: " + Reason());
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        const std::string reason = Reason();
        RemoveTemporary();
        throw WriteError("write error: " + reason);
    }
    if (!PutInPlace()) {
        const std::string reason = Reason();
        RemoveTemporary();
        throw WriteError("cannot be written: " + reason);
    }
    try {
        if (replacing)
            SyncFolder();
    } catch (const WriteError&) {
        EndOfCommit();
        throw;
    }
    EndOfCommit();
}

// The rename, with a stop that comes meanwhile held until its outcome is known: a stop before
// a failed rename removes the temporary, which is still listed; once the file is in place it is
// passed over. False, with errno, when the rename fails.
bool OutputFile::PutInPlace()
{
    const StopSignalsHeld held;
    if (calls_.Rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        return false;
    UnlistTemporary(listedSlot_);
    listedSlot_ = -1;
    temporaryPath_.clear();
    NoteOutputInPlace();
    return true;
}

// The replacement keeps the owner and group of the file it replaces where the process may set
// them: as a rule only root may give a file away, but an owner may hand it to one of their
// groups. Where neither is allowed the new file stays the process's, as any file it makes.
void OutputFile::KeepOwner(uid_t owner, gid_t group)
{
    if (calls_.ChangeOwner(descriptor_, owner, group) != 0)
        calls_.ChangeOwner(descriptor_, static_cast<uid_t>(-1), group);
}

// The rename of a replaced file lasts through a power cut only once its folder is on the disk.
void OutputFile::SyncFolder()
{
    const int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;  // a folder that may be written but not read: the new file is in place
    const bool synced = calls_.SyncFolder(folder) == 0;
    const std::string reason = Reason();
    ::close(folder);
    if (!synced)
        throw WriteError("the file is replaced, but its folder could not be synced: " + reason);
}

void OutputFile::RemoveTemporary() noexcept
{
    unlink(temporaryPath_.c_str());
    UnlistTemporary(listedSlot_);
    listedSlot_ = -1;
    temporaryPath_.clear();
}

void OutputFile::Discard() noexcept
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporaryPath_.empty())
        RemoveTemporary();
}

}  // namespace orbivane
