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

struct FileContents {
  enum class Outcome {
    kMissing,  // nothing at the path
    kRead,     // a regular file, read whole
    // A folder, device or FIFO, an unreadable file, one of maxBytes or more, or one that kept
    // changing while it was read.
    kUnusable,
  };
  Outcome outcome = Outcome::kMissing;
  FileIdentity identity;  // of the bytes read; absent unless kRead
  mode_t mode = 0;        // permission bits, when kRead
  ByteBuffer bytes;
};

// Reads the whole regular file at path.
FileContents ReadWholeFile(const std::string& path, std::size_t maxBytes);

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

 private:
  int fd_ = -1;
};

using FaultHook = std::function<bool(std::string_view step)>;

// Writes bytes to a new file in target's folder, flushes it to disk and renames it over target,
// which then has the permission bits `mode` (those of the file it replaces), or those of any new
// file (0666 less the umask). On failure nothing is left behind and target is untouched. On
// success *written is the identity of the new file.
bool ReplaceFile(const std::string& target, std::string_view bytes, std::optional<mode_t> mode,
                 const FaultHook& hook, FileIdentity* written);

}  // namespace profile::store
