/*
 * Turns timed work into labelled benchmark figures, and holds the entry point that runs them all.
 * ReportRatio passes its timing loop to ReportFigure as the measure, and a missed limit changes
 * the label without raising an error.
 */
#include "figures.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/global_records.h"
#include "core/strings.h"
#include "platform/window/window_system.h"

namespace kq::bench {

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  // Takes the middle value, index 10 of 21, or the upper of the middle two for an even count. The
  // list must not be empty.
  return values[values.size() / 2];
}

double Seconds(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportFigure(benchmark::State& state, const char* unit, double limit,
                  const std::function<double()>& measure) {
  double figure = 0;
  while (state.KeepRunning()) figure = measure();
  state.SetLabel(
      StringPrintf("%.2f %s (limit %g) %s", figure, unit, limit, figure <= limit ? "holds" : "MISSED"));
  RebuildGlobalRecords();
}

void ReportRatio(benchmark::State& state, double limit, const Work& subject, const Work& reference,
                 int rounds) {
  ReportFigure(state, "times", limit, [&] {
    std::vector<double> subjectTimes, referenceTimes;
    // Taking turns spreads a drift in the machine's speed over both medians.
    for (int round = 0; round < rounds; ++round) {
      subjectTimes.push_back(Seconds(subject));
      referenceTimes.push_back(Seconds(reference));
    }
    state.counters["ms"] = 1000 * Median(subjectTimes);
    return Median(subjectTimes) / Median(referenceTimes);
  });
}

}  // namespace kq::bench

int main(int argc, char** argv) {
  // OpenAL Soft reads this when it starts; its null driver needs no sound device.
  setenv("ALSOFT_DRIVERS", "null", 1);
  const platform::WindowSystem desktop;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
