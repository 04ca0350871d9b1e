// The module's calls through the host on plates with a grid of holes (10 to
// 10,000 faces) and on the shared models, each beside the kernel's cheapest
// route to the same answer in this binary (BM_Call beside BM_Call_Kernel),
// and a long session. CPU time is what counts (other builds share the
// machine); wall time is reported beside it. A table at the end:
// call x subject -> ms, kernel ms, ratio.
//
// --benchmark_filter=/100/ etc. picks subjects; NB_BENCH_QUICK=1 leaves out
// the 10,000-face plate, NB_BENCH_FULL=1 adds its STEP import.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/calls/subjects.h"

namespace {

// Collects each run's times for the table at the end.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  struct Times {
    double cpu = 0, wall = 0;
  };
  std::map<std::string, std::map<int, Times>> byCall;  // call -> subject -> times
  std::map<std::string, std::map<int, Times>> kernel;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name().substr(3);  // BM_Call[_Kernel]/subject/...
      const std::size_t slash = name.find('/');
      std::string call = name.substr(0, slash);
      const std::string arg = slash == std::string::npos ? "" : name.substr(slash + 1);
      const bool numbered = !arg.empty() && (arg[0] == '-' || (arg[0] >= '0' && arg[0] <= '9'));
      const int subject = numbered ? std::atoi(arg.c_str()) : 0;
      const double scale = run.iterations ? 1.0 / static_cast<double>(run.iterations) : 0;
      Times t{run.cpu_accumulated_time * 1e3 * scale, run.real_accumulated_time * 1e3 * scale};
      // A call whose work runs in child processes reports all of its CPU.
      if (auto counter = run.counters.find("cpu_ms"); counter != run.counters.end())
        t.cpu = counter->second;
      const std::string suffix = "_Kernel";
      if (call.size() > suffix.size() &&
          call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
        kernel[call.substr(0, call.size() - suffix.size())][subject] = t;
      else
        byCall[call][subject] = t;
    }
  }

  static std::string subjectName(int subject) {
    if (subject == 0) return "-";
    if (subject > 0) return std::to_string(subject) + " faces";
    return nbbench::sharedModelName(-subject);
  }

  void printTable() const {
    std::printf("\n%-26s %-32s %12s %12s %12s %7s\n", "call", "subject", "cpu ms", "wall ms",
                "kernel ms", "ratio");
    for (const auto& [call, subjects] : byCall)
      for (const auto& [subject, t] : subjects) {
        double k = 0;
        if (auto c = kernel.find(call); c != kernel.end())
          if (auto s = c->second.find(subject); s != c->second.end()) k = s->second.cpu;
        std::printf("%-26s %-32s %12.4f %12.4f %12.4f %7.2f\n", call.c_str(),
                    subjectName(subject).c_str(), t.cpu, t.wall, k, k > 0 ? t.cpu / k : 0.0);
      }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printTable();
  benchmark::Shutdown();
  return 0;
}
