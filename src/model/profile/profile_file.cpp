#include "model/profile/profile_file.h"

#include <time.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "model/profile/file_store.h"
#include "model/profile/profile_text.h"

namespace profile {
namespace {

using store::FileContents;
using store::FileIdentity;

struct CachedFile {
  std::string path;  // as the callers name it
  FileIdentity identity;
  std::shared_ptr<const ProfileText> text;
  std::int64_t checkedAt = 0;        // coarse monotonic nanoseconds, to evict the oldest
  std::uint64_t checkedInBatch = 0;  // the read batch in which the identity was last compared
  bool mustCheck = false;            // compare the identity before the next read, even in a batch
  bool mustRead = true;              // read the file again before the next read
  bool settled = false;              // the copy may be trusted while the identity holds
  // The last section looked up: callers ask for one section many times over.
  std::string lastSectionName;
  ProfileText::SectionId lastSection = ProfileText::kNoSection;
};

// At most a handful of files are in use at a time: the program has three.
constexpr std::size_t kMaxCachedFiles = 8;

struct Cache {
  std::mutex mutex;
  int batchDepth = 0;       // open ReadBatch scopes
  std::uint64_t batch = 0;  // the current outermost batch; 0 outside any
  std::vector<CachedFile> files;
  std::size_t lastUsed = 0;
  WriteFaultHook hook;
  std::set<std::string> tidied;  // files whose stale temporary files were removed
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The coarse clock costs a few nanoseconds, which matters when a read takes little more.
std::int64_t CoarseNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

std::shared_ptr<const ProfileText> TextOf(FileContents&& contents) {
  if (contents.outcome != FileContents::Outcome::kRead || contents.bytes.size() == 0) {
    static const auto empty = std::make_shared<const ProfileText>(ByteBuffer());
    return empty;
  }
  return std::make_shared<const ProfileText>(std::move(contents.bytes));
}

void SetText(CachedFile& f, std::shared_ptr<const ProfileText> text) {
  f.text = std::move(text);
  f.lastSection = ProfileText::kNoSection;
}

timespec RealNow() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts;
}

// Takes what was read into the slot, keeping the parse when the bytes are those of the copy.
void TakeContents(CachedFile& f, FileContents&& contents, const timespec& readAt) {
  f.identity = contents.identity;
  f.settled = store::IsSettled(contents.identity, readAt);
  f.mustRead = false;
  const bool same = f.text && contents.outcome == FileContents::Outcome::kRead &&
                    contents.bytes.size() > 0 && f.text->fileBytes() == contents.bytes.view();
  if (!same) {
    SetText(f, TextOf(std::move(contents)));
  }
}

CachedFile& SlotFor(Cache& cache, const std::string& path) {
  if (cache.lastUsed < cache.files.size() && cache.files[cache.lastUsed].path == path) {
    return cache.files[cache.lastUsed];
  }
  for (std::size_t i = 0; i < cache.files.size(); ++i) {
    if (cache.files[i].path == path) {
      cache.lastUsed = i;
      return cache.files[i];
    }
  }
  if (cache.files.size() >= kMaxCachedFiles) {
    auto oldest = cache.files.begin();
    for (auto it = cache.files.begin(); it != cache.files.end(); ++it) {
      if (it->checkedAt < oldest->checkedAt) {
        oldest = it;
      }
    }
    cache.files.erase(oldest);
  }
  cache.lastUsed = cache.files.size();
  CachedFile& f = cache.files.emplace_back();
  f.path = path;
  return f;
}

// The file as it is now. The cache's mutex must be held.
CachedFile& Current(Cache& cache, const std::string& path) {
  CachedFile& f = SlotFor(cache, path);
  const std::int64_t now = CoarseNow();
  // Inside a batch of reads the file is compared with its identity once; outside one, at every
  // read, so that a change by another program is seen at once.
  if (!f.mustRead && !f.mustCheck && cache.batch != 0 && f.checkedInBatch == cache.batch) {
    return f;
  }
  if (f.mustRead || !f.settled || !(store::IdentityOf(path) == f.identity)) {
    const timespec readAt = RealNow();
    TakeContents(f, store::ReadWholeFile(path, ProfileText::kMaxBytes), readAt);
  }
  f.mustCheck = false;
  f.checkedAt = now;
  f.checkedInBatch = cache.batch;
  return f;
}

ProfileText::SectionId SectionOf(CachedFile& f, std::string_view name) {
  if (f.lastSection == ProfileText::kNoSection || name != f.lastSectionName) {
    f.lastSection = f.text->FindSection(name);
    f.lastSectionName = name;
  }
  return f.lastSection;
}

// Whether a fresh read of `image` gives the value back. A UTF-16LE file is read through a
// conversion that turns what code page 932 cannot hold, and broken text, into "?"; an edit placed
// by that view may then land where it does not read back, and such a write is refused.
bool ReadsBack(std::string_view image, std::string_view section, std::string_view key,
               std::string_view value) {
  const ProfileText fresh{ByteBuffer(image)};
  const std::optional<std::string_view> stored = fresh.Find(section, key);
  return stored && *stored == value;
}

std::optional<std::string_view> Lookup(Cache& cache, const std::string& file,
                                       std::string_view section, std::string_view key) {
  CachedFile& f = Current(cache, file);
  return f.text->Find(SectionOf(f, section), key);
}

// The listing of entries as a buffer of `size` bytes holds it: closed by an empty entry, cut
// where it does not fit, and closed even then.
std::string CloseListing(std::string entries, std::size_t size) {
  if (size == 0) {
    return {};
  }
  if (entries.size() < size) {
    entries.push_back('\0');
    return entries;
  }
  if (size == 1) {
    return std::string(1, '\0');
  }
  entries.resize(size - 2);
  entries.append(2, '\0');
  return entries;
}

int ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > std::int64_t{INT_MAX} + 1) {
      magnitude = std::int64_t{INT_MAX} + 1;  // saturates; more digits change nothing
    }
  }
  if (negative) {
    return static_cast<int>(-magnitude);
  }
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

void StoreWritten(Cache& cache, const std::string& path, const FileIdentity& identity,
                  std::shared_ptr<const ProfileText> text, bool settled) {
  for (CachedFile& f : cache.files) {
    f.mustCheck = true;  // another spelling of the path may name the file just written
  }
  CachedFile& f = SlotFor(cache, path);
  f.identity = identity;
  SetText(f, std::move(text));
  f.checkedAt = CoarseNow();
  f.mustCheck = false;
  f.mustRead = !identity.present;
  f.settled = settled;
}

// The file as it is under the folder lock, with its parse. The cached copy serves when the file
// still has its identity and the copy is trusted: the lock keeps every writer here out, and any
// other program's change shows in the identity (the change time moves with every write and
// rename) unless it falls within the tick in which the copy was taken, and such a copy is not
// trusted. Otherwise the file is read, and parsed only if its bytes differ from the copy's.
struct WriteBase {
  FileContents status;  // outcome, identity, mode and owner; no bytes
  std::shared_ptr<const ProfileText> text;
  bool settled = false;
};

WriteBase CurrentForWrite(Cache& cache, const std::string& file, const std::string& target) {
  WriteBase out;
  out.status = store::StatusOf(target);
  if (out.status.outcome != FileContents::Outcome::kRead) {
    return out;  // nothing there, or nothing that can be read
  }
  std::shared_ptr<const ProfileText> copy;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    CachedFile& f = SlotFor(cache, file);
    if (f.text && !f.mustRead && f.identity == out.status.identity) {
      copy = f.text;
      out.settled = f.settled;
    }
  }
  const timespec readAt = RealNow();
  if (copy && out.settled) {
    out.text = std::move(copy);
    return out;
  }
  // A copy that is not trusted yet is compared with the file where it lies, without reading it.
  if (copy && store::HoldsBytes(target, out.status.identity, copy->fileBytes())) {
    out.text = std::move(copy);
    out.settled = store::IsSettled(out.status.identity, readAt);
    return out;
  }
  FileContents contents = store::ReadWholeFile(target, ProfileText::kMaxBytes);
  if (contents.outcome != FileContents::Outcome::kRead) {
    out.status = std::move(contents);
    return out;
  }
  out.settled = store::IsSettled(contents.identity, readAt);
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (const CachedFile& f : cache.files) {
      if (f.path == file && f.text && f.text->fileBytes() == contents.bytes.view()) {
        out.text = f.text;
        break;
      }
    }
  }
  out.status.identity = contents.identity;
  out.status.mode = contents.mode;
  out.status.owner = contents.owner;
  out.status.group = contents.group;
  if (!out.text) {
    out.text = TextOf(std::move(contents));
  }
  return out;
}

WriteOutcome OutcomeOfError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return WriteOutcome::kReadOnly;
    case ENOSPC:
    case EDQUOT:
      return WriteOutcome::kDiskFull;
    case EISDIR:
    case ELOOP:
    case EINVAL:
    case EFBIG:
      return WriteOutcome::kUnreadable;
    default:
      return WriteOutcome::kFailed;
  }
}

// The first write to a file in this process clears away what killed writers left beside it.
void TidyOnce(Cache& cache, const std::string& target) {
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.tidied.insert(target).second) {
      return;
    }
  }
  store::RemoveStaleTemporaries(target);
}

}  // namespace

std::string GetString(const std::string& file, std::string_view section, std::string_view key,
                      std::string_view fallback, std::size_t size) {
  if (size == 0) {
    return {};
  }
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const std::optional<std::string_view> value = Lookup(cache, file, section, key);
  return std::string((value ? *value : fallback).substr(0, size - 1));
}

namespace {

// A stored integer as GetInt reads it: an empty or missing value gives the fallback.
int IntOr(std::optional<std::string_view> value, int fallback) {
  return value && !value->empty() ? ParseDecimal(*value) : fallback;
}

}  // namespace

int GetInt(const std::string& file, std::string_view section, std::string_view key, int fallback) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return IntOr(Lookup(cache, file, section, key), fallback);
}

void GetInts(const std::string& file, std::string_view section, std::span<const IntKey> keys,
             std::span<int> values) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  CachedFile& f = Current(cache, file);
  const ProfileText::SectionId s = SectionOf(f, section);
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    values[i] = IntOr(f.text->Find(s, keys[i].key), keys[i].fallback);
  }
}

std::string GetSection(const std::string& file, std::string_view section, std::size_t size) {
  std::string entries;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  CachedFile& f = Current(cache, file);
  f.text->ForEachEntry(SectionOf(f, section), [&](std::string_view key, std::string_view value) {
    entries.append(key).append("=").append(value).push_back('\0');
    return entries.size() < size;
  });
  return CloseListing(std::move(entries), size);
}

void ForEachListedEntry(const std::string& file, std::string_view section, std::size_t size,
                        const std::function<void(const ListedEntry&)>& fn) {
  // Each entry is passed on when the next one shows whether it was the last, as GetSection
  // appends "key=value" and a NUL while the listing is shorter than `size`.
  std::optional<ListedEntry> pending;
  std::size_t length = 0;
  bool filled = false;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  CachedFile& f = Current(cache, file);
  f.text->ForEachEntry(SectionOf(f, section), [&](std::string_view key, std::string_view value) {
    const std::size_t start = length;
    length += key.size() + value.size() + 2;
    ListedEntry entry{key, value};
    if (length >= size) {
      // A listing that does not fit keeps size - 2 bytes of entries: this one is cut (the entries
      // before it fit whole) or left out.
      filled = true;
      const std::size_t room = size < 2 ? 0 : size - 2;
      if (start >= room) {
        return false;
      }
      const std::size_t kept = room - start;
      if (kept <= key.size()) {
        entry = {key.substr(0, kept), std::nullopt};
      } else {
        entry.value = value.substr(0, kept - key.size() - 1);
      }
    }
    if (pending) {
      fn(*pending);
    }
    pending = entry;
    return !filled;
  });
  if (pending) {
    // A listing that fits fills its buffer when its closing NUL takes the last byte.
    pending->mayBeCut = filled || length + 1 == size;
    fn(*pending);
  }
}

std::string GetSectionNames(const std::string& file, std::size_t size) {
  std::string names;
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  Current(cache, file).text->ForEachSectionName([&](std::string_view name) {
    if (!name.empty()) {
      names.append(name).push_back('\0');
    }
    return names.size() < size;
  });
  return CloseListing(std::move(names), size);
}

WriteOutcome WriteValue(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value) {
  if (!ProfileText::CanStore(section, key, value)) {
    return WriteOutcome::kNotStorable;
  }
  const std::optional<std::string> target = store::ResolveLinks(file);
  if (!target) {
    return WriteOutcome::kUnreadable;
  }
  Cache& cache = TheCache();
  WriteFaultHook hook;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    hook = cache.hook;
  }
  const store::FolderLock folderLock(*target);
  if (folderLock.held()) {
    TidyOnce(cache, *target);
  }
  // Another process may have replaced the file since the cached copy was taken; its changes
  // must survive this write.
  const WriteBase current = CurrentForWrite(cache, file, *target);
  const bool existed = current.status.outcome == FileContents::Outcome::kRead;
  if (current.status.outcome == FileContents::Outcome::kUnusable) {
    const WriteOutcome outcome = OutcomeOfError(current.status.error);
    return outcome == WriteOutcome::kReadOnly ? WriteOutcome::kUnreadable : outcome;
  }
  const std::shared_ptr<const ProfileText> before = existed ? current.text : TextOf(FileContents{});
  const ProfileText::Edit edit = before->EditFor(section, key, value);
  // An unchanged file is not written again: a note is stored on every keystroke.
  if (existed && before->Unchanged(edit)) {
    std::lock_guard<std::mutex> lock(cache.mutex);
    StoreWritten(cache, file, current.status.identity, before, current.settled);
    return WriteOutcome::kWritten;
  }
  if (existed && !store::MayWrite(*target)) {
    return WriteOutcome::kReadOnly;
  }
  std::optional<ByteBuffer> image = before->FileWith(edit);
  if (!image || (before->IsUtf16() && !ReadsBack(image->view(), section, key, value))) {
    return WriteOutcome::kNotStorable;
  }
  if (image->size() >= ProfileText::kMaxBytes) {
    return WriteOutcome::kDiskFull;
  }
  std::optional<store::Ownership> ownership;
  if (existed) {
    ownership = store::Ownership{current.status.mode, current.status.owner, current.status.group};
  }
  FileIdentity written;
  // The folder held open for the lock is the one to flush after the rename.
  const bool ok =
      store::ReplaceFile(*target, image->view(), ownership, hook, &written, folderLock.folder());
  const int error = errno;
  std::shared_ptr<const ProfileText> after = ok ? before->After(edit, std::move(*image)) : nullptr;
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!ok) {
    SlotFor(cache, file).mustCheck = true;
    return OutcomeOfError(error);
  }
  // Unless the rename came a tick after the bytes were written (a large file's flush takes
  // longer), not trusted until read again a tick later: another program may write within this
  // tick and leave the identity as it is.
  StoreWritten(cache, file, written, std::move(after), store::IsSettledAfterOwnWrite(written));
  return WriteOutcome::kWritten;
}

std::optional<ReadFailure> WhyUnreadable(const std::string& file) {
  if (!store::ResolveLinks(file)) {
    return ReadFailure::kLinkLoop;
  }
  switch (store::ReadError(file)) {
    case 0:
      return std::nullopt;
    case EISDIR:
    case EINVAL:
      return ReadFailure::kNotAFile;
    case EACCES:
    case EPERM:
      return ReadFailure::kNoPermission;
    case ELOOP:
      return ReadFailure::kLinkLoop;
    default:
      return ReadFailure::kOther;
  }
}

void RemoveStaleTemporaryFiles(const std::string& file) {
  const std::optional<std::string> target = store::ResolveLinks(file);
  if (!target) {
    return;
  }
  const store::FolderLock folderLock(*target);
  if (folderLock.held()) {
    store::RemoveStaleTemporaries(*target);
  }
}

std::vector<std::string_view> SplitListing(std::string_view listing) {
  std::vector<std::string_view> entries;
  while (!listing.empty()) {
    const std::size_t end = listing.find('\0');
    const std::string_view entry = listing.substr(0, end);
    if (entry.empty()) {
      break;
    }
    entries.push_back(entry);
    if (end == std::string_view::npos) {
      break;
    }
    listing.remove_prefix(end + 1);
  }
  return entries;
}

void SetWriteFaultHookForTesting(WriteFaultHook hook) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.hook = std::move(hook);
}

void SetTimestampResolutionForTesting(std::chrono::nanoseconds resolution) {
  store::SetTimestampResolutionForTesting(resolution.count());
}

ReadBatch::ReadBatch() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  static std::uint64_t batches = 0;
  if (cache.batchDepth++ == 0)
    cache.batch = ++batches;
}

ReadBatch::~ReadBatch() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (--cache.batchDepth == 0)
    cache.batch = 0;
}

}  // namespace profile
