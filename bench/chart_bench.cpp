// One chord to a PNG file with tavlo-chart, as a script runs it: a new process each time, in a
// folder of the shipped chord library and presets, for the shipped guitar (576x140) and for the
// largest board, 12 strings and 24 frets (624x260). Side by side with ImageMagick converting a
// PNG of the same size into a new PNG file (read, decode, encode, write), also a new process each
// time. Without ImageMagick the reference is skipped and only tavlo-chart's times are shown. The
// ratios of the medians of three repetitions follow the table.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path folder;  // the shipped data and the pictures
std::optional<std::string> convert;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `argv` in the folder with its output thrown away; the seconds it took, or nothing when it
// failed.
std::optional<double> RunOnce(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) == 0 && freopen("/dev/null", "w", stdout) != nullptr)
      execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return std::nullopt;
  return Now() - start;
}

void Timed(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    const std::optional<double> seconds = RunOnce(argv);
    if (!seconds) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

struct Board {
  const char* name;
  std::vector<std::string> material;  // tavlo-chart's --material, or none for the current one
};
const Board kBoards[] = {{"guitar", {}}, {"12x24", {"--material", "BENCH 12x24"}}};

std::string PictureOf(const Board& board) {
  return (folder / (std::string("same-size-") + board.name + ".png")).string();
}

void Chart_ToPng(benchmark::State& state) {
  std::vector<std::string> argv = {TAVLO_CHART};
  const Board& board = kBoards[state.range(0)];
  argv.insert(argv.end(), board.material.begin(), board.material.end());
  argv.insert(argv.end(), {"G", "7", "-o", (folder / "chart.png").string()});
  Timed(state, argv);
}

void Convert_PngToPng(benchmark::State& state) {
  if (!convert) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  Timed(state, {*convert, PictureOf(kBoards[state.range(0)]), (folder / "converted.png").string()});
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgName("board")->Arg(0)->Arg(1);
  b->UseManualTime()->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(Chart_ToPng)->Apply(Cases);
BENCHMARK(Convert_PngToPng)->Apply(Cases);

// ImageMagick's own program under the names its packages install it by, the generic name last.
std::optional<std::string> FindConvert() {
  const char* path = std::getenv("PATH");
  if (path == nullptr)
    return std::nullopt;
  for (const char* name : {"convert-im6.q16", "convert-im7.q16", "convert"}) {
    std::string dirs = path;
    for (std::size_t at = 0; at <= dirs.size();) {
      const std::size_t end = std::min(dirs.find(':', at), dirs.size());
      const fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
      if (access(candidate.c_str(), X_OK) == 0)
        return candidate.string();
      at = end + 1;
    }
  }
  return std::nullopt;
}

// The shipped data with the largest board added as a preset, and one picture of each board from
// tavlo-chart itself as convert's input.
bool PrepareFolder() {
  folder = fs::temp_directory_path() / ("tavlo-chart-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::copy_file(fs::path(TAVLO_SOURCE_DIR) / "data" / "TAVLO.INI", folder / "TAVLO.INI");
  std::ofstream presets(folder / "MATERIAL.INI", std::ios::binary);
  presets << "[BENCH 12x24]\r\nFLET=24\r\nLINE=12\r\n";
  for (int n = 1; n <= 12; ++n)
    presets << "TUNE" << (n < 10 ? "0" : "") << n << "=" << (4 + 5 * n) % 12 << "\r\n";
  presets << std::ifstream(fs::path(TAVLO_SOURCE_DIR) / "data" / "MATERIAL.INI", std::ios::binary)
                 .rdbuf();
  presets.close();
  for (const Board& board : kBoards) {
    std::vector<std::string> argv = {TAVLO_CHART};
    argv.insert(argv.end(), board.material.begin(), board.material.end());
    argv.insert(argv.end(), {"G", "7", "-o", PictureOf(board)});
    if (!RunOnce(argv))
      return false;
  }
  return true;
}

// Prints the table as usual and keeps each case's median time for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred && run.aggregate_name == "median")
        medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!PrepareFolder()) {
    std::fprintf(stderr, "tavlo-chart does not run\n");
    return 1;
  }
  convert = FindConvert();
  std::printf("reference: %s\n", convert ? convert->c_str() : "none (ImageMagick not installed)");
  // One untimed run of each fills the system's caches.
  RunOnce({TAVLO_CHART, "C", "M", "-o", (folder / "chart.png").string()});
  if (convert)
    RunOnce({*convert, PictureOf(kBoards[0]), (folder / "converted.png").string()});
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\ntavlo-chart against convert of a PNG of the same size (goal <= 1.0):\n");
  for (std::size_t i = 0; i < std::size(kBoards); ++i) {
    const std::string arg = "/board:" + std::to_string(i);
    const auto chart = reporter.medians.find("Chart_ToPng" + arg);
    const auto ref = reporter.medians.find("Convert_PngToPng" + arg);
    if (chart != reporter.medians.end() && ref != reporter.medians.end())
      std::printf("%-8s %5.2fx   (tavlo-chart %.1f ms, convert %.1f ms)\n", kBoards[i].name,
                  chart->second / ref->second, chart->second, ref->second);
  }
  fs::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
