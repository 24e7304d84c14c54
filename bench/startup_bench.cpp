// Start-up to the first painted main window: tavlo on the shipped data, as a user starts it (with
// the splash screen) and with /Embedding (without), side by side with a bare Qt program showing
// the same kind of main window (startup_bare). Every iteration starts the program as a new
// process, which ends itself right after its first paint; the time is from the start of the
// process to its end, the processor time the child's own (user and system, which other work on
// the machine disturbs less), the memory is the child's peak resident set (getrusage). All run
// under one Xvfb of the benchmark's own, or on the offscreen platform where there is no Xvfb. The
// ratios of the medians follow the table.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the child
  long peakKb = 0;
  bool ok = false;
};

fs::path folder;      // the shipped data, where tavlo runs
std::string display;  // ":N" of our Xvfb, or empty for the offscreen platform
pid_t xserver = -1;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.starts_with("DISPLAY=") || text.starts_with("QT_QPA_PLATFORM=") ||
        text.starts_with("WAYLAND_DISPLAY=") || text.starts_with("XDG_RUNTIME_DIR="))
      continue;
    env.push_back(text);
  }
  env.push_back(display.empty() ? "QT_QPA_PLATFORM=offscreen" : "DISPLAY=" + display);
  env.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
  env.push_back("TAVLO_EXIT_AFTER_FIRST_PAINT=1");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts `program` in the data folder and waits for it to end by itself.
ChildRun RunOnce(std::vector<std::string> argv) {
  static std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(env);
  ChildRun run;
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) == 0)
      execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child)
    return run;
  run.seconds = Now() - start;
  run.peakKb = usage.ru_maxrss;
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void Startup(benchmark::State& state, const std::vector<std::string>& argv) {
  long peakKb = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const ChildRun run = RunOnce(argv);
    if (!run.ok) {
      state.SkipWithError("the program did not start and end cleanly");
      return;
    }
    state.SetIterationTime(run.seconds);
    peakKb = std::max(peakKb, run.peakKb);
    cpuSeconds += run.cpuSeconds;
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["cpu_ms"] =
      benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void Startup_Tavlo(benchmark::State& state) {
  Startup(state, {TAVLO_PROGRAM});
}
void Startup_TavloEmbedding(benchmark::State& state) {
  Startup(state, {TAVLO_PROGRAM, "/Embedding"});
}
void Startup_BareQt(benchmark::State& state) {
  Startup(state, {BARE_PROGRAM});
}

// The machine's other work disturbs single runs: the ratios take the median of three.
void Cases(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(Startup_Tavlo)->Apply(Cases);
BENCHMARK(Startup_TavloEmbedding)->Apply(Cases);
BENCHMARK(Startup_BareQt)->Apply(Cases);

// An Xvfb of our own on a display number it picks; none when it cannot be started.
void StartXServer() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0)
    return;
  xserver = fork();
  if (xserver == 0) {
    close(pipeFds[0]);
    const std::string fd = std::to_string(pipeFds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  char buffer[16] = {};
  std::size_t got = 0;
  while (got < sizeof buffer - 1 && read(pipeFds[0], buffer + got, 1) == 1 && buffer[got] != '\n')
    ++got;
  close(pipeFds[0]);
  if (got > 0 && buffer[got] == '\n')
    display = ":" + std::string(buffer, got);
}

void StopXServer() {
  if (xserver <= 0)
    return;
  kill(xserver, SIGTERM);
  waitpid(xserver, nullptr, 0);
}

void PrepareFolder() {
  folder = fs::temp_directory_path() / ("tavlo-startup-" + std::to_string(getpid()));
  fs::create_directories(folder / "runtime");
  fs::permissions(folder / "runtime", fs::perms::owner_all);
  for (const char* name : {"TAVLO.INI", "MATERIAL.INI"})
    fs::copy_file(fs::path(TAVLO_SOURCE_DIR) / "data" / name, folder / name,
                  fs::copy_options::overwrite_existing);
}

// Prints the table as usual and keeps each benchmark's median time and peak memory for the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.aggregate_name != "median")
        continue;
      const std::string name = run.run_name.function_name;
      seconds[name] = run.GetAdjustedRealTime();
      cpuMs[name] = run.counters.at("cpu_ms");
      peakMb[name] = run.counters.at("peak_MB");
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintComparison(const std::string& what, const std::string& ours) const {
    const std::string reference = "Startup_BareQt";
    if (!seconds.contains(ours) || !seconds.contains(reference))
      return;
    std::printf(
        "%-30s time %5.2fx (goal <= 1.15)   processor time %5.2fx   peak memory %+5.1f MB "
        "(goal <= +5)\n",
        what.c_str(), seconds.at(ours) / seconds.at(reference),
        cpuMs.at(ours) / cpuMs.at(reference), peakMb.at(ours) - peakMb.at(reference));
  }

 private:
  std::map<std::string, double> seconds;
  std::map<std::string, double> cpuMs;
  std::map<std::string, double> peakMb;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PrepareFolder();
  StartXServer();
  std::printf("platform: %s\n", display.empty() ? "offscreen" : ("Xvfb " + display).c_str());
  // One untimed start of each fills the system's caches (fonts, libraries).
  RunOnce({TAVLO_PROGRAM, "/Embedding"});
  RunOnce({BARE_PROGRAM});
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nAgainst the bare Qt program:\n");
  reporter.PrintComparison("tavlo (splash screen shown)", "Startup_Tavlo");
  reporter.PrintComparison("tavlo /Embedding (no splash)", "Startup_TavloEmbedding");
  StopXServer();
  fs::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
