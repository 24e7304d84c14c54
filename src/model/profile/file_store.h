#pragma once
// The file system side of profile files: reading a whole file with its identity, and replacing
// one atomically under a lock that every writer of the folder takes.
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/profile/byte_buffer.h"

namespace profile::store {

// What tells one version of a file from another without reading it. A path that is missing or
// does not name a regular file has the identity "absent".
struct FileIdentity {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileIdentity& other) const;
};

FileIdentity IdentityOf(const std::string& path);

// Whether the bytes of a file of this identity, read at `readAt` (the real-time clock), may be
// trusted until the identity changes. A change within the same tick of the file system's
// timestamps can leave every part of the identity as it was (freed inodes are reused at once), so
// a copy read within a tick of the file's last change is not.
bool IsSettled(const FileIdentity& identity, const timespec& readAt);

// Whether the bytes this process has just written to a new file and renamed into place (the file
// of `written`, its identity after the rename) may be trusted until the identity changes: when
// its contents were last changed in an earlier tick than the rename, which set its change time.
// Any later change of its contents by another program then moves its modification time to the
// rename's tick or later, away from the one it has, and a replacement brings another inode.
bool IsSettledAfterOwnWrite(const FileIdentity& written);

// For tests: makes the file system's timestamps look as coarse as `nanoseconds` (0 for as they
// are), as on file systems that keep whole seconds.
void SetTimestampResolutionForTesting(long long nanoseconds);

struct FileContents {
  enum class Outcome {
    kMissing,  // nothing at the path
    kRead,     // a regular file, read whole
    // A folder, device or FIFO, an unreadable file, one of maxBytes or more, or one that kept
    // changing while it was read.
    kUnusable,
  };
  Outcome outcome = Outcome::kMissing;
  int error = 0;          // why, when kUnusable: the system's error number, EISDIR for a folder
  FileIdentity identity;  // of the bytes read; absent unless kRead
  mode_t mode = 0;        // permission bits, when kRead
  uid_t owner = 0;        // when kRead
  gid_t group = 0;
  ByteBuffer bytes;
};

// Reads the whole regular file at path.
FileContents ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Whether the regular file at path holds exactly `bytes` and has the identity `identity` before
// and after they were compared: a check of a copy that costs no copy of the file.
bool HoldsBytes(const std::string& path, const FileIdentity& identity, std::string_view bytes);

// Why the file at path cannot be opened for reading as a regular file: the system's error
// number, EISDIR for a folder, EINVAL for a FIFO or device; 0 when it can, or nothing is there.
int ReadError(const std::string& path);

// The identity, permission bits and owner of the file at path, without reading it: outcome
// kRead for a regular file, kMissing for nothing there, kUnusable for anything else.
FileContents StatusOf(const std::string& path);

// Whether this process could open the existing file at path for writing. A file that its user
// made read-only, or another user's file, is never replaced, although replacing it needs only
// the folder's permission.
bool MayWrite(const std::string& path);

// The path that a write has to replace: path itself, or the final target of the chain of symbolic
// links it names (which need not exist yet). nullopt for a loop of links.
std::optional<std::string> ResolveLinks(const std::string& path);

// An exclusive flock on the folder that holds the file. The folder survives the rename that
// replaces the file, so a writer that waited for the lock sees the file its predecessor wrote,
// and no lock file is left behind. Best effort: where the folder cannot be locked, writes go on.
class FolderLock {
 public:
  explicit FolderLock(const std::string& file);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  int folder() const { return fd_; }  // the folder, open for reading; -1 unless held

 private:
  int fd_ = -1;
};

// Removes the temporary files that writers of target left behind when they were killed: names of
// exactly the form ReplaceFile gives them, for this target, whose writing process is gone. The
// folder lock must be held, so no writer that took it is still writing one.
void RemoveStaleTemporaries(const std::string& target);

using FaultHook = std::function<bool(std::string_view step)>;

// What a replacement keeps of the file it replaces.
struct Ownership {
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// Writes bytes to a new file in target's folder, flushes it to disk, renames it over target and
// flushes the folder (through `folder`, a descriptor of it open for reading, unless that is -1),
// so the new name survives a power cut. Target then has the permission bits, owner and group of
// `old` (the file it replaces; owner and group as far as this process may give them), or those
// of any new file (0666 less the umask). On failure nothing is left behind, target is untouched
// and errno tells why. On success *written is the identity of the new file.
bool ReplaceFile(const std::string& target, std::string_view bytes,
                 const std::optional<Ownership>& old, const FaultHook& hook, FileIdentity* written,
                 int folder = -1);

}  // namespace profile::store
