// One chord note stored into a chord file of 10 KB, 1 MB and 10 MB (the shipped library and notes
// of 509 bytes), side by side with the floor: the same file's bytes written to a new file,
// flushed to disk and renamed over the old one, as any writer that cannot lose the file must do
// at least. A second floor also flushes the folder, which keeps the new name after a power cut.
// The ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/chord_library.h"
#include "model/profile/profile_file.h"
#include "note_file.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;

namespace {

using bench_files::kNoteSize;
using bench_files::NoteKey;
using bench_files::NoteText;

constexpr int kStoredNote = 7;

// A folder holding TAVLO.INI of at least `size` bytes; removed with the fixture.
class ChordFile {
 public:
  explicit ChordFile(std::size_t size) {
    std::string pattern = (fs::temp_directory_path() / "tavlo-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      std::abort();
    folder_ = pattern;
    const std::string shipped = std::string(TAVLO_SOURCE_DIR) + "/data/TAVLO.INI";
    ChordLibrary library{};
    LoadChordLibrary(library, shipped);
    std::string bytes = bench_files::ReadBytes(shipped) + "\r\n[NOTE]\r\n";
    for (int i = 0; bytes.size() < size; ++i) {
      // Past the library's records, made-up chord names.
      const std::string key = i < bench_files::kNoteCount
                                  ? NoteKey(library, i)
                                  : std::string("chord").append(std::to_string(i));
      bytes.append(key).append("=").append(NoteText(i, kNoteSize)).append("\r\n");
    }
    std::ofstream(path(), std::ios::binary) << bytes;
    key_ = NoteKey(library, kStoredNote);
  }
  ~ChordFile() { fs::remove_all(folder_); }
  ChordFile(const ChordFile&) = delete;
  ChordFile& operator=(const ChordFile&) = delete;

  std::string path() const { return folder_ + "/TAVLO.INI"; }
  const std::string& folder() const { return folder_; }
  const std::string& key() const { return key_; }

 private:
  std::string folder_;
  std::string key_;
};

const std::string& Text(int turn) {
  static const std::string texts[2] = {NoteText(1000, kNoteSize), NoteText(2000, kNoteSize)};
  return texts[turn];
}

// Stores one note, alternating between two texts of one length so that every store is a change.
void Store_Ours(benchmark::State& state) {
  const ChordFile file(static_cast<std::size_t>(state.range(0)));
  int turn = 0;
  for (auto _ : state) {
    if (!profile::WriteString(file.path(), "NOTE", file.key(), Text(turn ^= 1)))
      state.SkipWithError("store failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

bool WriteFlushRename(const std::string& folder, const std::string& target,
                      const std::string& bytes, bool syncFolder) {
  const std::string temporary = folder + "/.TAVLO.INI.floor.tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = rename(temporary.c_str(), target.c_str()) == 0 && ok;
  if (syncFolder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dir >= 0 && fsync(dir) == 0 && ok;
    if (dir >= 0)
      close(dir);
  }
  return ok;
}

// The same two file images as the store alternates between, prepared before timing.
void Floor(benchmark::State& state, bool syncFolder) {
  const ChordFile file(static_cast<std::size_t>(state.range(0)));
  std::string images[2];
  for (int turn = 0; turn < 2; ++turn) {
    profile::WriteString(file.path(), "NOTE", file.key(), Text(turn));
    images[turn] = bench_files::ReadBytes(file.path());
  }
  int turn = 0;
  for (auto _ : state) {
    if (!WriteFlushRename(file.folder(), file.path(), images[turn ^= 1], syncFolder))
      state.SkipWithError("floor failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void Floor_WriteSyncRename(benchmark::State& state) {
  Floor(state, false);
}
void Floor_WriteSyncRenameSyncFolder(benchmark::State& state) {
  Floor(state, true);
}

constexpr std::int64_t kSizes[] = {10 << 10, 1 << 20, 10 << 20};

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("bytes")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
  for (std::int64_t size : kSizes)
    b->Arg(size);
}

BENCHMARK(Store_Ours)->Apply(Sizes);
BENCHMARK(Floor_WriteSyncRename)->Apply(Sizes);
BENCHMARK(Floor_WriteSyncRenameSyncFolder)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (goal <= 1.15):\n");
  for (std::int64_t size : kSizes) {
    const std::string arg = "/bytes:" + std::to_string(size) + "/min_time:1.000";
    for (const char* floor : {"Floor_WriteSyncRename", "Floor_WriteSyncRenameSyncFolder"}) {
      if (const auto ratio = reporter.Ratio("Store_Ours" + arg, floor + arg)) {
        std::printf("store %8lld bytes: ours / %-32s %6.2f\n", static_cast<long long>(size), floor,
                    *ratio);
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
