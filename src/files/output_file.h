#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "files/byte_sink.h"

namespace orbivane {

// The calls that claim room for an output, make a replacing file durable and put it in place,
// apart so that a test can see their order and make one fail. Each returns what the system
// call returns.
class CommitCalls {
public:
    virtual ~CommitCalls() = default;
    virtual int ClaimRoom(int descriptor, off_t from, off_t length);  // fallocate, size kept
    virtual int DataSync(int descriptor);  // fdatasync
    virtual int Rename(const char* from, const char* to);  // rename
    virtual int SyncFolder(int descriptor);  // fsync of the opened folder
    virtual int ChangeOwner(int descriptor, uid_t owner, gid_t group);  // fchown
};

// An output file that appears under its name only when it is complete. The bytes go to a
// temporary file beside the chosen one; Commit() flushes, closes and moves it over the
// name. Destroying an uncommitted file removes the temporary, so a failed or interrupted
// export leaves the folder as it was and an existing file untouched. An existing file is
// replaced only once the new bytes are on the disk, so that not even a power cut costs the
// user both; a new file does not wait for the disk. A symbolic link to a regular file stays:
// the file it names is replaced. The temporary is listed for the stop handlers, so that a
// stopped program removes it too.
class OutputFile final : public ByteSink {
public:
    // Throws CannotOpen when the path names something other than a regular file or a link to
    // one, an existing file that this user may not write (it is read-only), or when no
    // temporary file can be made in the target's folder.
    explicit OutputFile(const std::string& path, CommitCalls& calls = SystemCommitCalls());
    ~OutputFile();

    // How many bytes were put into the file so far, written out or still in the buffer.
    uint64_t Position() const { return written_ + used_; }

    // Claims room on the disk for the file's bytes up to `end`, which are sure to be written,
    // in one go: writing into claimed room costs the system less than making room for every
    // write. Less than a megabyte beyond the room claimed is left unclaimed, as the claim
    // would cost about what it saves. The file's size is left as it is. Where the system
    // cannot (no room, a kind of file system without claims, the file-size limit), nothing
    // more is claimed, and the writes fail where they would have.
    void ClaimRoom(uint64_t end);

    // Throws WriteError; the temporary is removed and the target left as it was, but for a
    // failing sync of the folder after the file was replaced, which the message tells. A stop
    // signal after the rename is passed over (see AfterSave in stop_signals.h).
    void Commit();

    static CommitCalls& SystemCommitCalls();

private:
    // The bytes are written out a piece of this size a write, at multiples of it in the file,
    // but for the last write: the system takes such writes into its cache at far less cost
    // than pieces of any length at any place, and for larger ones it takes memory in larger
    // blocks, which on some machines costs far more.
    static constexpr size_t kPiece = 256 << 10;
    // Room for what is left over from the last write, less than a piece, and for twice the
    // largest reserve, so that the buffer is written out a few pieces at a time.
    static constexpr size_t kBufferSize = kPiece + 2 * kMaxReserve;
    static constexpr uint64_t kSmallestClaim = 1 << 20;

    void MakeRoom(size_t count) override;
    void Flush();
    bool PutInPlace();
    void WriteAll(const uint8_t* bytes, size_t count);
    void KeepOwner(uid_t owner, gid_t group);
    void SyncFolder();
    void RemoveTemporary() noexcept;
    void Discard() noexcept;

    std::string path_;  // the file that is replaced: a link is followed
    CommitCalls& calls_;
    std::string temporaryPath_;
    int listedSlot_ = -1;
    int descriptor_ = -1;
    uint64_t written_ = 0;  // bytes written out
    uint64_t claimed_ = 0;  // bytes of room claimed
    bool claims_ = true;  // whether claims are still made
};

}  // namespace orbivane
