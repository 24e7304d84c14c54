// Writers killed at random moments: a child process stores notes in a loop into a chord file of
// 200 notes and is killed with SIGKILL after a random 0 to 3 ms, a thousand times. After each
// kill the file must be one of the versions a store can leave (the original, or the original with
// the note set to one of the values written); after the thousand, one start of the program's
// clean-up must leave no temporary file. The counters give the corrupt files, the temporary files
// found before that start and those left after it, and how many kills came in the middle of a
// store (a temporary file was there).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "model/profile/profile_file.h"
#include "note_file.h"

namespace fs = std::filesystem;

namespace {

// Notes of two lengths, so that a file mixed from two versions could not pass for either.
std::string Value(int turn) {
  return std::string(turn % 2 == 0 ? 300 : 700, static_cast<char>('a' + turn % 26));
}

int Temporaries(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().ends_with(".tmp"))
      ++count;
  }
  return count;
}

void KilledWriters(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "tavlo-kill-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    std::abort();
  const fs::path folder = pattern;
  const std::string file = (folder / "TAVLO.INI").string();
  std::string original = "[VOICE]\r\nM=1\r\n[NOTE]\r\n";
  for (int i = 0; i < 200; ++i)
    original.append("k").append(std::to_string(i)).append("=").append(500, 'n').append("\r\n");
  std::set<std::string> images = {original};
  const std::string scratch = (folder / "scratch.ini").string();
  for (int turn = 0; turn < 52; ++turn) {
    std::ofstream(scratch, std::ios::binary | std::ios::trunc) << original;
    profile::WriteString(scratch, "NOTE", "k50", Value(turn));
    images.insert(bench_files::ReadBytes(scratch));
  }
  fs::remove(scratch);
  std::ofstream(file, std::ios::binary) << original;

  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int corrupt = 0, midStore = 0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid < 0) {
      state.SkipWithError("fork failed");
      break;
    }
    if (pid == 0) {
      for (int turn = 0;; ++turn)
        profile::WriteString(file, "NOTE", "k50", Value(turn));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (images.count(bench_files::ReadBytes(file)) == 0)
      ++corrupt;
    midStore += Temporaries(folder) > 0 ? 1 : 0;
  }
  const int before = Temporaries(folder);
  profile::RemoveStaleTemporaryFiles(file);  // what the program does at start-up
  int others = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    others += entry.path().filename() == "TAVLO.INI" ? 0 : 1;
  state.counters["corrupt"] = corrupt;
  state.counters["killedMidStore"] = midStore;
  state.counters["tmpBeforeStart"] = before;
  state.counters["leftAfterStart"] = others;
  fs::remove_all(folder);
}

BENCHMARK(KilledWriters)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
