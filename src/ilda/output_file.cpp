/*
 * Writes through a temporary file in the target's folder and renames it over the target at the
 * end, so that the name never shows half-written contents. Bytes gather in a buffer that Flush
 * empties into the descriptor; Commit flushes, sets the mode, closes and renames, in that order. A
 * descriptor_ of 0 or more and a non-empty temporaryPath_ mark what Discard still has to clean up.
 */
#include "ilda/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ilda/errors.h"

namespace orbivane {

namespace {

std::string Reason()
{
    return std::strerror(errno);
}

// Gives "." for "a.ild", "/" for "/a.ild" and "out" for "out/a.ild".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t NewFileMode()
{
    // umask() tells the mask only by replacing it, so it is put back at once; a mask of 022 gives
    // mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path)
{
    if (path.empty() || path.back() == '/')
        throw CannotOpen("cannot be written: no file name");
    // The temporary sits beside the target because rename() cannot move a file across file
    // systems.
    std::string pattern = FolderOf(path) + "/." + NameOf(path) + ".XXXXXX";
    descriptor_ = mkstemp(pattern.data());
    if (descriptor_ < 0)
        throw CannotOpen("cannot be written: " + Reason());
    temporaryPath_ = pattern;
    buffer_.resize(kMaxReserve);
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Flush()
{
    size_t done = 0;
    while (done < used_) {
        const ssize_t wrote = ::write(descriptor_, buffer_.data() + done, used_ - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            throw WriteError("write error: " + (wrote < 0 ? Reason() : "nothing written"));
        // A write may take only part of the bytes, so the next round goes on behind them.
        done += static_cast<size_t>(wrote);
    }
    used_ = 0;
}

void OutputFile::Commit()
{
    Flush();
    struct stat existing { };
    const bool replacing = stat(path_.c_str(), &existing) == 0;
    // A replaced file keeps its permissions; a new one gets what the umask allows.
    const mode_t mode = replacing ? existing.st_mode & 07777 : NewFileMode();
    // mkstemp() makes the file readable and writable by its owner alone, so the mode has to be set
    // before the rename shows it.
    if (fchmod(descriptor_, mode) != 0 || (replacing && fdatasync(descriptor_) != 0))
        throw WriteError("write error: " + Reason());
    const int descriptor = descriptor_;
    // Cleared before the close, so that Discard cannot close the same number a second time.
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
        throw WriteError("write error: " + Reason());
    }
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        // Taken before unlink(), which may overwrite errno.
        const std::string reason = Reason();
        unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
        throw WriteError("cannot be written: " + reason);
    }
    temporaryPath_.clear();
}

void OutputFile::Discard() noexcept
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporaryPath_.empty())
        unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

}  // namespace orbivane
