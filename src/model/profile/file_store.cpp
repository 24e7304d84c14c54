#include "model/profile/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace profile::store {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

std::atomic<long long> testResolution{0};

std::int64_t Nanoseconds(const timespec& t) {
  return std::int64_t{t.tv_sec} * kSecond + t.tv_nsec;
}

timespec Coarsened(const timespec& t) {
  const long long resolution = testResolution.load(std::memory_order_relaxed);
  if (resolution <= 0) {
    return t;
  }
  const std::int64_t ns = Nanoseconds(t) / resolution * resolution;
  return {static_cast<time_t>(ns / kSecond), static_cast<long>(ns % kSecond)};
}

FileIdentity IdentityFrom(const struct stat& st) {
  FileIdentity id;
  id.present = S_ISREG(st.st_mode);
  if (id.present) {
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = Coarsened(st.st_mtim);
    id.changed = Coarsened(st.st_ctim);
  }
  return id;
}

// How far apart two changes of a file may be and still get the same timestamps: the kernel
// stamps files from a clock that advances once per tick, and file systems that keep whole
// seconds (FAT keeps two) show no nanoseconds at all.
std::int64_t TimestampTick(const FileIdentity& identity) {
  const long long resolution = testResolution.load(std::memory_order_relaxed);
  if (resolution > 0) {
    return resolution;
  }
  if (identity.modified.tv_nsec == 0 && identity.changed.tv_nsec == 0) {
    return 2 * kSecond;
  }
  static const std::int64_t clockTick = [] {
    timespec res{};
    return clock_getres(CLOCK_REALTIME_COARSE, &res) == 0 && Nanoseconds(res) > 0
               ? Nanoseconds(res)
               : std::int64_t{10'000'000};
  }();
  return clockTick;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the `expected` bytes that fstat reported. False on a read error or a file that ended
// sooner; a file that grew shows in the identity taken after reading.
bool ReadAll(int fd, std::size_t expected, ByteBuffer* bytes) {
  *bytes = ByteBuffer::Uninitialized(expected);
  std::size_t used = 0;
  while (used < expected) {
    const ssize_t n = read(fd, bytes->data() + used, expected - used);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    used += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      if (n == 0) {
        errno = ENOSPC;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporary files are named ".<target's name, cut to 160 bytes>.<pid>-<counter>-<tick>.tmp".
std::string TemporaryPrefix(const std::string& target) {
  std::string prefix(1, '.');
  prefix.append(NameOf(target).substr(0, 160)).push_back('.');
  return prefix;
}

// The writer's process id when name is one of target's temporary names, else 0.
pid_t TemporaryWriter(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix) {
    return 0;
  }
  name = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  long long pid = 0;
  int field = 0;
  std::size_t digits = 0;
  for (const char c : name) {
    if (c == '-') {
      if (digits == 0 || ++field > 2) {
        return 0;
      }
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 18) {
      if (field == 0) {
        pid = pid * 10 + (c - '0');
      }
      ++digits;
    } else {
      return 0;
    }
  }
  return field == 2 && digits > 0 && pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// Opens a new file beside target under a name no other writer uses; the kernel applies the umask
// to 0666, as for any new file.
int CreateTemporary(const std::string& target, std::string* name) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = FolderOf(target) + "/" + TemporaryPrefix(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    *name = stem + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
            std::to_string(static_cast<unsigned long long>(tick) % 100000) + ".tmp";
    const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
  if (present != other.present) {
    return false;
  }
  return !present || (device == other.device && inode == other.inode && size == other.size &&
                      SameTime(modified, other.modified) && SameTime(changed, other.changed));
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    return {};
  }
  return IdentityFrom(st);
}

bool IsSettled(const FileIdentity& identity, const timespec& readAt) {
  if (!identity.present) {
    return true;
  }
  const std::int64_t changed =
      std::max(Nanoseconds(identity.modified), Nanoseconds(identity.changed));
  // Two ticks: the clock that stamps files lags the real-time clock by up to one.
  return Nanoseconds(readAt) - changed >= 2 * TimestampTick(identity);
}

bool IsSettledAfterOwnWrite(const FileIdentity& written) {
  // Timestamps taken within one tick are equal: a change time later than the modification time
  // was taken in a later tick. A file system that keeps no change time of its own gives equal
  // ones, and such a copy waits to be read again, as any other.
  return written.present && Nanoseconds(written.changed) > Nanoseconds(written.modified);
}

void SetTimestampResolutionForTesting(long long nanoseconds) {
  testResolution.store(nanoseconds, std::memory_order_relaxed);
}

FileContents StatusOf(const std::string& path) {
  using Outcome = FileContents::Outcome;
  FileContents out;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    out.outcome = errno == ENOENT || errno == ENOTDIR ? Outcome::kMissing : Outcome::kUnusable;
    out.error = errno;
    return out;
  }
  out.identity = IdentityFrom(st);
  if (!out.identity.present) {
    out.outcome = Outcome::kUnusable;
    out.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return out;
  }
  out.outcome = Outcome::kRead;
  out.mode = st.st_mode & 07777;
  out.owner = st.st_uid;
  out.group = st.st_gid;
  return out;
}

int ReadError(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  }
  struct stat st;
  const int error = fstat(fd, &st) != 0   ? errno
                    : S_ISDIR(st.st_mode) ? EISDIR
                    : S_ISREG(st.st_mode) ? 0
                                          : EINVAL;
  close(fd);
  return error;
}

bool MayWrite(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

FileContents ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  using Outcome = FileContents::Outcome;
  FileContents out;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // O_NONBLOCK: a FIFO at the path must not hang the program; regular files ignore it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
      out.outcome = errno == ENOENT || errno == ENOTDIR ? Outcome::kMissing : Outcome::kUnusable;
      out.error = errno;
      return out;
    }
    struct stat before, after;
    if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) ||
        static_cast<std::size_t>(before.st_size) >= maxBytes) {
      const int error = S_ISDIR(before.st_mode)    ? EISDIR
                        : !S_ISREG(before.st_mode) ? EINVAL
                                                   : EFBIG;
      close(fd);
      out = {};
      out.outcome = Outcome::kUnusable;
      out.error = error;
      return out;
    }
    const bool complete = ReadAll(fd, static_cast<std::size_t>(before.st_size), &out.bytes);
    const bool statOk = fstat(fd, &after) == 0;
    close(fd);
    out.outcome = Outcome::kRead;
    out.identity = IdentityFrom(before);
    out.mode = before.st_mode & 07777;
    out.owner = before.st_uid;
    out.group = before.st_gid;
    // A file that changed while it was read (shrank, grew or was rewritten) is read again.
    if (complete && statOk && IdentityFrom(after) == out.identity) {
      return out;
    }
  }
  out = {};
  out.outcome = Outcome::kUnusable;
  out.error = EAGAIN;
  return out;
}

bool HoldsBytes(const std::string& path, const FileIdentity& identity, std::string_view bytes) {
  if (!identity.present || static_cast<std::size_t>(identity.size) != bytes.size()) {
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return false;
  }
  struct stat before, after;
  bool same = fstat(fd, &before) == 0 && IdentityFrom(before) == identity;
  if (same && !bytes.empty()) {
    void* mapped = mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, fd, 0);
    same = mapped != MAP_FAILED && std::memcmp(mapped, bytes.data(), bytes.size()) == 0;
    if (mapped != MAP_FAILED) {
      munmap(mapped, bytes.size());
    }
  }
  same = same && fstat(fd, &after) == 0 && IdentityFrom(after) == identity;
  close(fd);
  return same;
}

std::optional<std::string> ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return current;
    }
    std::string link(256, '\0');
    for (;;) {
      const ssize_t n = readlink(current.c_str(), link.data(), link.size());
      if (n < 0) {
        return std::nullopt;
      }
      if (static_cast<std::size_t>(n) < link.size()) {
        link.resize(static_cast<std::size_t>(n));
        break;
      }
      link.resize(link.size() * 2);
    }
    current =
        !link.empty() && link.front() == '/' ? link : FolderOf(current).append("/").append(link);
  }
  errno = ELOOP;
  return std::nullopt;
}

FolderLock::FolderLock(const std::string& file) {
  fd_ = open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    return;
  }
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd_);
      fd_ = -1;
      return;
    }
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) {
    close(fd_);  // releases the lock
  }
}

void RemoveStaleTemporaries(const std::string& target) {
  DIR* folder = opendir(FolderOf(target).c_str());
  if (folder == nullptr) {
    return;
  }
  const std::string prefix = TemporaryPrefix(target);
  while (const dirent* entry = readdir(folder)) {
    const pid_t writer = TemporaryWriter(entry->d_name, prefix);
    if (writer == 0 || (kill(writer, 0) == 0 || errno != ESRCH)) {
      continue;  // not ours, or its writer may still be at work
    }
    struct stat st;
    if (fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode)) {
      unlinkat(dirfd(folder), entry->d_name, 0);
    }
  }
  closedir(folder);
}

namespace {

// Keeps what a rewrite must not change. Owner and group first: changing them clears the set-id
// bits. A process that may not give the file away keeps it under its own name, as any writer
// that replaces files does.
bool KeepOwnership(int fd, const std::optional<Ownership>& old) {
  if (!old) {
    return true;
  }
  if (old->owner != geteuid() || old->group != getegid()) {
    if (fchown(fd, old->owner, old->group) != 0) {
      (void)!fchown(fd, static_cast<uid_t>(-1), old->group);
    }
  }
  return fchmod(fd, old->mode) == 0;
}

// Flushes the folder's entries, so that the new name is on disk too. The file is in place by
// then, for this and every other program, so a failure here is not reported as a failed write.
void SyncFolder(const std::string& target, int folder) {
  if (folder >= 0) {
    fsync(folder);
    return;
  }
  const int fd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

bool ReplaceFile(const std::string& target, std::string_view bytes,
                 const std::optional<Ownership>& old, const FaultHook& hook, FileIdentity* written,
                 int folder) {
  const auto allowed = [&hook](std::string_view step) {
    errno = 0;
    if (hook && !hook(step)) {
      errno = errno == 0 ? EIO : errno;
      return false;
    }
    return true;
  };
  if (!allowed("open")) {
    return false;
  }
  std::string temporary;
  const int fd = CreateTemporary(target, &temporary);
  if (fd < 0) {
    return false;
  }
  struct stat st;
  const bool ok = KeepOwnership(fd, old) && allowed("write") && WriteAll(fd, bytes) &&
                  allowed("sync") && fsync(fd) == 0 && allowed("rename") &&
                  rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    close(fd);
    unlink(temporary.c_str());
    errno = error;
    return false;
  }
  // After the rename, which changes the new file's ctime.
  *written = fstat(fd, &st) == 0 ? IdentityFrom(st) : FileIdentity{};
  close(fd);
  if (allowed("sync folder")) {
    SyncFolder(target, folder);
  }
  return true;
}

}  // namespace profile::store
