#pragma once
// A console reporter that also keeps each benchmark's time per iteration, so that a program can
// print the ratios its goals are stated in after the table.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0) {
        nsPerOp_[run.benchmark_name()] =
            run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::optional<double> NsPerOp(const std::string& name) const {
    const auto found = nsPerOp_.find(name);
    if (found == nsPerOp_.end())
      return std::nullopt;
    return found->second;
  }

  // Time of `a` over time of `b`, when both ran.
  std::optional<double> Ratio(const std::string& a, const std::string& b) const {
    const std::optional<double> x = NsPerOp(a);
    const std::optional<double> y = NsPerOp(b);
    if (!x || !y)
      return std::nullopt;
    return *x / *y;
  }

 private:
  std::map<std::string, double> nsPerOp_;
};
