#include "model/profile/profile_file.h"

#include <time.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>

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
  if (f.mustRead || !(store::IdentityOf(path) == f.identity)) {
    FileContents contents = store::ReadWholeFile(path, ProfileText::kMaxBytes);
    f.identity = contents.identity;
    f.mustRead = false;
    SetText(f, TextOf(std::move(contents)));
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
                  std::shared_ptr<const ProfileText> text) {
  for (CachedFile& f : cache.files) {
    f.mustCheck = true;  // another spelling of the path may name the file just written
  }
  CachedFile& f = SlotFor(cache, path);
  f.identity = identity;
  SetText(f, std::move(text));
  f.checkedAt = CoarseNow();
  f.mustCheck = false;
  f.mustRead = !identity.present;
}

// The parse of these bytes, taken from the cache when it holds the same ones.
std::shared_ptr<const ProfileText> Parsed(Cache& cache, const std::string& path,
                                          FileContents&& contents) {
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    for (const CachedFile& f : cache.files) {
      if (f.path == path && f.text && f.text->bytes() == contents.bytes.view()) {
        return f.text;
      }
    }
  }
  return TextOf(std::move(contents));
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

int GetInt(const std::string& file, std::string_view section, std::string_view key, int fallback) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const std::optional<std::string_view> value = Lookup(cache, file, section, key);
  return value && !value->empty() ? ParseDecimal(*value) : fallback;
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

bool WriteString(const std::string& file, std::string_view section, std::string_view key,
                 std::string_view value) {
  if (!ProfileText::CanStore(section, key, value)) {
    return false;
  }
  const std::optional<std::string> target = store::ResolveLinks(file);
  if (!target) {
    return false;
  }
  Cache& cache = TheCache();
  WriteFaultHook hook;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    hook = cache.hook;
  }
  // Under the lock the file is read afresh: another process may have replaced it since the cached
  // copy was taken, and its changes must survive this write.
  store::FolderLock folderLock(*target);
  FileContents contents = store::ReadWholeFile(*target, ProfileText::kMaxBytes);
  const bool existed = contents.outcome == FileContents::Outcome::kRead;
  if (contents.outcome == FileContents::Outcome::kUnusable) {
    return false;
  }
  const FileIdentity oldIdentity = contents.identity;
  const mode_t oldMode = contents.mode;
  std::shared_ptr<const ProfileText> before = Parsed(cache, file, std::move(contents));
  std::string image = before->WithValue(section, key, value);
  if (image.size() >= ProfileText::kMaxBytes) {
    return false;
  }
  // An unchanged file is not written again: a note is stored on every keystroke.
  const bool unchanged = existed && image == before->bytes();
  FileIdentity written = oldIdentity;
  const bool ok =
      unchanged ||
      store::ReplaceFile(*target, image, existed ? std::optional<mode_t>(oldMode) : std::nullopt,
                         hook, &written);
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!ok) {
    SlotFor(cache, file).mustCheck = true;
    return false;
  }
  StoreWritten(
      cache, file, written,
      unchanged ? std::move(before) : std::make_shared<const ProfileText>(ByteBuffer(image)));
  return true;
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
