#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "ilda/byte_sink.h"

namespace orbivane {

// The calls that make a replacing file durable and put it in place, apart so that a test can
// see their order and make one fail. Each returns what the system call returns.
class CommitCalls {
public:
    virtual ~CommitCalls() = default;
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

    // The bytes written out at once behind those put so far, without a copy through the
    // buffer, for pieces so large that the copy costs more than the write. Throws WriteError.
    void WriteThrough(std::span<const uint8_t> bytes);

    // Throws WriteError; the temporary is removed and the target left as it was, but for a
    // failing sync of the folder after the file was replaced, which the message tells. A stop
    // signal after the rename is passed over (see AfterSave in stop_signals.h).
    void Commit();

    static CommitCalls& SystemCommitCalls();

private:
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
};

}  // namespace orbivane
