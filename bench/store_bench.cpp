// One chord note stored into a chord file of 10 KB, 1 MB and 10 MB (the shipped library and notes
// of 509 bytes), side by side with the floor: the same file's bytes written to a new file,
// flushed to disk and renamed over the old one, as any writer that cannot lose the file must do
// at least. A second floor also flushes the folder, which keeps the new name after a power cut,
// as every store does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/chord_library.h"
#include "model/profile/profile_file.h"
#include "note_file.h"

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

double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Each iteration stores one note (alternating between two texts of one length, so that every
// store is a change) and writes the same file's bytes as the two floors do, each timed on its
// own, so that the disk's ups and downs fall on all three alike. The counters are medians in
// microseconds and their ratios; the table's time is that of all three together.
void Store(benchmark::State& state) {
  const ChordFile file(static_cast<std::size_t>(state.range(0)));
  const ChordFile floorFile(static_cast<std::size_t>(state.range(0)));
  std::string images[2];
  for (int turn = 0; turn < 2; ++turn) {
    profile::WriteString(floorFile.path(), "NOTE", floorFile.key(), Text(turn));
    images[turn] = bench_files::ReadBytes(floorFile.path());
  }
  using Clock = std::chrono::steady_clock;
  const auto micros = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
  };
  std::vector<double> ours, floor, floorSync;
  int turn = 0;
  int first = 0;
  for (auto _ : state) {
    turn ^= 1;
    first = (first + 1) % 3;
    // Each writer goes first in turn: a flush costs more right after another one.
    for (int k = 0; k < 3; ++k) {
      const int which = (first + k) % 3;
      const auto start = Clock::now();
      const bool ok = which == 0 ? profile::WriteString(file.path(), "NOTE", file.key(), Text(turn))
                                 : WriteFlushRename(floorFile.folder(), floorFile.path(),
                                                    images[turn], which == 2);
      const double took = micros(start, Clock::now());
      if (!ok)
        state.SkipWithError("a write failed");
      (which == 0 ? ours : which == 1 ? floor : floorSync).push_back(took);
    }
  }
  const double o = Median(ours), f = Median(floor), fs = Median(floorSync);
  state.counters["ours_us"] = o;
  state.counters["floor_us"] = f;
  state.counters["floorDirSync_us"] = fs;
  state.counters["ours/floor"] = f > 0 ? o / f : 0;
  state.counters["ours/floorDirSync"] = fs > 0 ? o / fs : 0;
}

BENCHMARK(Store)
    ->ArgName("bytes")
    ->Arg(10 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("Goal: ours/floor <= 1.15 (medians); every store also flushes the folder\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
