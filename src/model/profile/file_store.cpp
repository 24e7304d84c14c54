#include "model/profile/file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

namespace profile::store {
namespace {

FileIdentity IdentityFrom(const struct stat& st) {
  FileIdentity id;
  id.present = S_ISREG(st.st_mode);
  if (id.present) {
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    id.changed = st.st_ctim;
  }
  return id;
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

// Opens a new file beside target under a name no other writer uses; the kernel applies the umask
// to 0666, as for any new file.
int CreateTemporary(const std::string& target, std::string* name) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, 160) + ".";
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

FileContents ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  using Outcome = FileContents::Outcome;
  FileContents out;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // O_NONBLOCK: a FIFO at the path must not hang the program; regular files ignore it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
      out.outcome = errno == ENOENT || errno == ENOTDIR ? Outcome::kMissing : Outcome::kUnusable;
      return out;
    }
    struct stat before, after;
    if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) ||
        static_cast<std::size_t>(before.st_size) >= maxBytes) {
      close(fd);
      out = {};
      out.outcome = Outcome::kUnusable;
      return out;
    }
    const bool complete = ReadAll(fd, static_cast<std::size_t>(before.st_size), &out.bytes);
    const bool statOk = fstat(fd, &after) == 0;
    close(fd);
    out.outcome = Outcome::kRead;
    out.identity = IdentityFrom(before);
    out.mode = before.st_mode & 07777;
    // A file that changed while it was read (shrank, grew or was rewritten) is read again.
    if (complete && statOk && IdentityFrom(after) == out.identity) {
      return out;
    }
  }
  out = {};
  out.outcome = Outcome::kUnusable;
  return out;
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

bool ReplaceFile(const std::string& target, std::string_view bytes, std::optional<mode_t> mode,
                 const FaultHook& hook, FileIdentity* written) {
  const auto allowed = [&hook](std::string_view step) {
    if (hook && !hook(step)) {
      errno = EIO;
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
  const bool ok = (!mode || fchmod(fd, *mode) == 0) && allowed("write") && WriteAll(fd, bytes) &&
                  allowed("sync") && fsync(fd) == 0 && allowed("rename") &&
                  rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  // After the rename, which changes the new file's ctime.
  *written = fstat(fd, &st) == 0 ? IdentityFrom(st) : FileIdentity{};
  close(fd);
  return true;
}

}  // namespace profile::store
