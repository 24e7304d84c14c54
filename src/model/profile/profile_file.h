#pragma once
// Profile files: INI-style files of named sections holding key=value lines, the program's only
// persistent storage. Text is bytes in code page 932, exactly as stored; nothing here knows Qt.
//
// Reading is compatible with files written or edited on Windows: section names are compared
// without regard to ASCII case (by code page 932 characters, so a trail byte is never folded and
// never ends a name), keys exactly; blanks around keys and values are ignored, a matching pair of
// surrounding quotes is removed, ";" starts a comment line, CRLF or LF, the first of duplicate
// keys wins. Every value written reads back exactly.
//
// Writing replaces the file atomically and keeps every other byte of it. A failed write leaves the
// old file whole; callers do not examine the result, but tests do.
//
// The exact syntax is described in profile_text.h, the file handling in file_store.h.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// Reads are served from a parsed copy of each file, which is checked against the file's identity
// (device, inode, size, modification and change times to the nanosecond) at every read and
// dropped when any of them differs, so a change by another program is seen at once. A copy read
// within a tick of the file system's timestamps after the file's last change is not trusted
// even with the same identity: the file is read again (and parsed again only if it differs).
// Writes made here update the copy at once; under the lock they rely on it only while the file
// keeps its identity and the copy is trusted.
//
// A burst of reads that belongs together (the settings load reads hundreds of keys) opens a
// ReadBatch: inside it each file is checked once, at its first read, and the later reads of the
// batch see that same version of the file.
class ReadBatch {
 public:
  ReadBatch();
  ~ReadBatch();
  ReadBatch(const ReadBatch&) = delete;
  ReadBatch& operator=(const ReadBatch&) = delete;
};

// The key's value, or `fallback` when file, section or key is missing; cut to `size` - 1 bytes,
// as a caller's buffer of `size` bytes would hold it. The result's length is the count of bytes
// copied.
std::string GetString(const std::string& file, std::string_view section, std::string_view key,
                      std::string_view fallback, std::size_t size);

// The key's value as a decimal integer (leading blanks and a sign allowed, digits up to the first
// other character, 0 when there are none), or `fallback` when file, section or key is missing or
// the value is empty. A number beyond the range of int gives INT_MAX or INT_MIN.
int GetInt(const std::string& file, std::string_view section, std::string_view key, int fallback);

// Several keys of one section read as GetInt reads each, from one version of the file and with
// one look at it: values[i] is the value of keys[i].key, or keys[i].fallback. `values` holds as
// many items as `keys`.
struct IntKey {
  std::string_view key;
  int fallback = 0;
};
void GetInts(const std::string& file, std::string_view section, std::span<const IntKey> keys,
             std::span<int> values);

// Every entry of the section as "key=value", each followed by a NUL, in file order, the list
// closed by one more NUL: the bytes a buffer of `size` bytes would hold. A listing that does not
// fit is cut (possibly inside an entry) and still closed. A missing file or section gives the
// empty list, a single NUL. The entries are those that GetString reads, with the values it
// returns: comments, lines without "=" and later duplicates of a key are not listed.
std::string GetSection(const std::string& file, std::string_view section, std::size_t size);

// One entry of the listing that GetSection gives for a buffer of `size` bytes, as that listing
// holds it: its key, and its value after the "=" unless the listing was cut before that; either
// is cut short where the listing was cut.
struct ListedEntry {
  std::string_view key;
  std::optional<std::string_view> value;
  // The listing's last entry, in a listing that filled its buffer: it may have been cut.
  bool mayBeCut = false;
};

// Calls fn for each entry of GetSection(file, section, size), in order, without making the
// listing. fn is called while the parsed copy is locked: it must not call the functions here.
void ForEachListedEntry(const std::string& file, std::string_view section, std::size_t size,
                        const std::function<void(const ListedEntry&)>& fn);

// The file's section names in the same NUL-separated, closed form. An empty name ("[]") is left
// out: it would read as the end of the list.
std::string GetSectionNames(const std::string& file, std::size_t size);

// Why a write did not happen.
enum class WriteOutcome {
  kWritten,      // the file holds the value (possibly it held it already)
  kNotStorable,  // section, key or value could not be read back; see WriteString
  kReadOnly,     // the file or its folder may not be written by this process
  kDiskFull,     // no room (or quota) left for the new file
  kUnreadable,   // the path names a folder, device, FIFO or loop of links, or a file that
                 // cannot be read whole
  kFailed,       // any other failure of the system
};

// Sets the key to the value, creating section and file as needed. The old file is unchanged
// unless the result is kWritten. A symbolic link is followed and kept; the file keeps its
// permission bits, and its owner and group as far as this process may give them. A file that
// this process could not open for writing (read-only, or another user's) is not replaced. A
// hard link to the file keeps the old contents: the new file takes the name's place. Nothing is
// written, and the result is kNotStorable, for what could not be read back: a NUL, CR or LF in
// section, key or value; a "]" in the section name, or a blank at either end of it; an empty key,
// one holding "=", starting with ";" or "[" or with a blank at either end; in a UTF-16 file,
// bytes that are no code page 932 text.
WriteOutcome WriteValue(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value);
inline bool WriteString(const std::string& file, std::string_view section, std::string_view key,
                        std::string_view value) {
  return WriteValue(file, section, key, value) == WriteOutcome::kWritten;
}

// Why a file that exists cannot be read, which reads like a missing one.
enum class ReadFailure {
  kNotAFile,      // a folder, FIFO or device
  kNoPermission,  // this process may not read it
  kLinkLoop,      // a loop of symbolic links
  kOther,         // too large, changing all the time, or an error of the system
};
// Nothing for a file that can be read, and for nothing at all at the path.
std::optional<ReadFailure> WhyUnreadable(const std::string& file);

// Removes the temporary files that writers killed while writing this file left in its folder
// (only names of the form that writers here give them, and only those whose process is gone).
// Writes do this too, at the first write to each file.
void RemoveStaleTemporaryFiles(const std::string& file);

// The entries of a NUL-separated listing, up to the empty entry that closes it.
std::vector<std::string_view> SplitListing(std::string_view listing);

// A seam for tests, which cannot make every step of a write fail for real: when set, it is asked
// before each step of a write ("open", "write", "sync", "rename", then "sync folder") and a false
// answer makes that step fail as the system call would, with the errno the hook set (EIO if it
// set none). The file is in place before "sync folder", so the write has happened by then.
using WriteFaultHook = std::function<bool(std::string_view step)>;
void SetWriteFaultHookForTesting(WriteFaultHook hook);

// For tests: makes file timestamps look as coarse as `resolution` (zero: as they are), as on a
// file system that keeps whole seconds, where a rewrite can leave a file's identity unchanged.
void SetTimestampResolutionForTesting(std::chrono::nanoseconds resolution);

}  // namespace profile
