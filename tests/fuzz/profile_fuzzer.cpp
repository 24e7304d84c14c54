// Feeds arbitrary bytes to the profile reader as a file, checks that the listings and lookups agree
// with each other, then stores one value and checks that it reads back, that every other entry
// and section kept its value, and that the file changed by a single splice. Any broken invariant
// aborts.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/profile/cp932.h"
#include "model/profile/profile_file.h"

namespace {

constexpr std::size_t kLarge = 1 << 20;
constexpr std::size_t kMaxSections = 32;
constexpr std::size_t kMaxEntries = 128;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "profile invariant broken: %s\n", what);
    std::abort();
  }
}

// A folder for this process's files, on tmpfs where there is one (every store is flushed to
// disk), removed at exit.
struct TemporaryFolder {
  TemporaryFolder() {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(base) + "/tavlo-fuzz-XXXXXX";
    Check(mkdtemp(path.data()) != nullptr, "temporary folder");
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

const std::string& Folder() {
  static const TemporaryFolder folder;
  return folder.path;
}

// A new name for every input: the reader may serve a recently checked path from its parsed copy.
std::string NewPath() {
  static unsigned long counter = 0;
  return Folder() + "/" + std::to_string(counter++) + ".ini";
}

void PutBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "writing the input file");
}

std::string GetBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A listing is its entries, each non-empty and NUL-terminated, and one more NUL.
std::vector<std::string> CheckedEntries(const std::string& listing) {
  std::vector<std::string> entries;
  std::size_t length = 1;
  for (std::string_view e : profile::SplitListing(listing)) {
    entries.emplace_back(e);
    length += e.size() + 1;
  }
  Check(listing.size() == length && listing.back() == '\0', "listing closed");
  return entries;
}

// The same listing asked for with a smaller buffer: cut and still closed.
void CheckCut(const std::string& full, const std::string& cut, std::size_t size) {
  if (full.size() <= size) {
    Check(cut == full, "listing that fits is whole");
  } else if (size == 0) {
    Check(cut.empty(), "listing into no buffer");
  } else if (size == 1) {
    Check(cut == std::string(1, '\0'), "listing into one byte");
  } else {
    Check(cut.size() == size && cut.compare(0, size - 2, full, 0, size - 2) == 0 &&
              cut[size - 2] == '\0' && cut[size - 1] == '\0',
          "listing cut and closed");
  }
}

// The walk over a listing gives the listing's own entries, the last one cut where it is.
void CheckWalk(const std::string& path, const std::string& section, std::size_t size) {
  std::string walked;
  profile::ForEachListedEntry(path, section, size, [&](const profile::ListedEntry& e) {
    walked.append(e.key);
    if (e.value)
      walked.append("=").append(*e.value);
    walked.push_back('\0');
  });
  const std::string listing = profile::GetSection(path, section, size);
  std::string listed;
  for (std::string_view e : profile::SplitListing(listing))
    listed.append(e).push_back('\0');
  Check(walked == listed, "walk agrees with listing");
}

struct Snapshot {
  bool complete = true;  // every section and entry was taken
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
};

Snapshot Read(const std::string& path) {
  Snapshot snapshot;
  const std::string names = profile::GetSectionNames(path, kLarge);
  snapshot.names = CheckedEntries(names);
  for (std::size_t size : {0, 1, 2, 3, 8, 40}) {
    CheckCut(names, profile::GetSectionNames(path, size), size);
  }
  snapshot.complete = snapshot.names.size() <= kMaxSections;
  // The listing of names leaves out an empty one ("[]"), which can still hold entries.
  std::vector<std::string> sections(
      snapshot.names.begin(), snapshot.names.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                           snapshot.names.size(), kMaxSections)));
  sections.emplace_back();
  for (const std::string& name : sections) {
    const std::string listing = profile::GetSection(path, name, kLarge);
    CheckCut(listing, profile::GetSection(path, name, 7), 7);
    CheckWalk(path, name, 7);
    CheckWalk(path, name, kLarge);
    auto& entries =
        snapshot.sections.emplace_back(name, std::vector<std::pair<std::string, std::string>>{})
            .second;
    for (const std::string& entry : CheckedEntries(listing)) {
      if (entries.size() == kMaxEntries) {
        snapshot.complete = false;
        break;
      }
      const std::size_t eq = entry.find('=');
      Check(eq != std::string::npos, "entry holds =");
      std::string key = entry.substr(0, eq), value = entry.substr(eq + 1);
      Check(profile::GetString(path, name, key, "\x01missing", kLarge) == value,
            "lookup agrees with listing");
      const std::string cut = profile::GetString(path, name, key, "", 5);
      Check(cut == value.substr(0, 4), "value cut to size - 1");
      profile::GetInt(path, name, key, -1);
      entries.emplace_back(std::move(key), std::move(value));
    }
  }
  return snapshot;
}

// Arguments for the store, drawn from the input: existing names or slices of the input.
struct Store {
  std::string section, key, value;
};

Store Choose(std::string_view input, const Snapshot& before) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : input.substr(input.size() > 16 ? input.size() - 16 : 0)) {
    h = (h ^ c) * 16777619u;
  }
  const auto slice = [&](std::uint32_t seed, std::size_t maxLength) {
    if (input.empty()) {
      return std::string();
    }
    const std::size_t begin = seed % input.size();
    return std::string(input.substr(begin, (seed >> 8) % (maxLength + 1)));
  };
  Store store;
  const bool existingSection = !before.sections.empty() && (h & 1);
  if (existingSection) {
    const auto& [name, entries] = before.sections[(h >> 1) % before.sections.size()];
    store.section = name;
    store.key = !entries.empty() && (h & 2) ? entries[(h >> 3) % entries.size()].first
                                            : "k" + std::to_string(h % 97);
  } else {
    store.section = (h & 2) ? slice(h * 31, 12) : "FUZZ";
    store.key = (h & 4) ? slice(h * 17, 12) : "k";
  }
  store.value = slice(h * 7, 600);
  return store;
}

bool IsUtf16File(std::string_view bytes) {
  return bytes.substr(0, 2) == std::string_view("\xFF\xFE", 2);
}

bool Storable(const Store& s, bool utf16) {
  const auto clean = [utf16](std::string_view text) {
    if (text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos)
      return false;
    // A UTF-16 file holds only what converts from code page 932; printable ASCII always does.
    return !utf16 ||
           std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 0x7F; });
  };
  // A conservative subset of what the writer accepts: plain names and any clean value.
  const auto plain = [](std::string_view name, bool mayBeEmpty) {
    for (char c : name) {
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
        return false;
      }
    }
    return mayBeEmpty || !name.empty();
  };
  return plain(s.section, true) && plain(s.key, false) && clean(s.value);
}

bool SameSection(std::string_view a, std::string_view b) {
  return profile::cp932::EqualIgnoringAsciiCase(a, b);
}

void CheckOneSplice(std::string_view input, std::string_view after, bool keyExisted,
                    bool complete) {
  std::size_t prefix = 0;
  while (prefix < input.size() && prefix < after.size() && input[prefix] == after[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < input.size() - prefix && suffix < after.size() - prefix &&
         input[input.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string_view removed = input.substr(prefix, input.size() - prefix - suffix);
  if (keyExisted) {
    Check(removed.find('\n') == std::string_view::npos, "replacement within one line");
  } else if (complete) {
    Check(removed.empty(), "a new key only inserts");
  }
}

void CheckStore(const std::string& path, std::string_view input, const Snapshot& before) {
  const Store store = Choose(input, before);
  bool keyExisted = false;
  for (const auto& [name, entries] : before.sections) {
    for (const auto& [key, value] : entries) {
      keyExisted = keyExisted || (SameSection(name, store.section) && key == store.key);
    }
  }
  const bool ok = profile::WriteString(path, store.section, store.key, store.value);
  const std::string after = GetBytes(path);
  if (!ok) {
    Check(!Storable(store, IsUtf16File(input)), "a plain store succeeds");
    Check(after == input, "a refused store leaves the file alone");
    return;
  }
  Check(profile::GetString(path, store.section, store.key, "\x01missing", kLarge) == store.value,
        "stored value reads back");
  const Snapshot now = Read(path);
  Check(now.names.size() >= before.names.size() && now.names.size() <= before.names.size() + 1,
        "at most one new section");
  for (std::size_t i = 0; i < before.names.size(); ++i) {
    Check(now.names[i] == before.names[i], "section names kept in order");
  }
  for (const auto& [name, entries] : before.sections) {
    for (const auto& [key, value] : entries) {
      if (!(SameSection(name, store.section) && key == store.key)) {
        Check(profile::GetString(path, name, key, "\x01missing", kLarge) == value,
              "other values kept");
      }
    }
  }
  // One splice: a new key only inserts; a replaced value changes bytes within one line. In a
  // UTF-16 file a line break is two bytes and other characters may hold the byte 0x0A, so the
  // byte-level check holds for code page 932 files only.
  if (!IsUtf16File(input))
    CheckOneSplice(input, after, keyExisted, before.complete);
  // The parsed copy kept after the store agrees with a fresh read of the bytes on disk.
  const std::string copy = NewPath();
  PutBytes(copy, after);
  Check(profile::GetSectionNames(copy, kLarge) == profile::GetSectionNames(path, kLarge),
        "cached names equal fresh names");
  Check(profile::GetSection(copy, store.section, kLarge) ==
            profile::GetSection(path, store.section, kLarge),
        "cached section equals fresh section");
  std::remove(copy.c_str());
  // Storing the same value again changes nothing.
  Check(profile::WriteString(path, store.section, store.key, store.value), "second store");
  Check(GetBytes(path) == after, "second store changes nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string path = NewPath();
  PutBytes(path, input);
  const Snapshot before = Read(path);
  CheckStore(path, input, before);
  std::remove(path.c_str());
  return 0;
}
