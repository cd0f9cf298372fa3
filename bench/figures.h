// Speed is shown as a ratio within one run, so that it means the same on any machine. Each benchmark runs
// once and reports one figure beside its limit.
#pragma once

#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#define KQ_FIGURE(function) BENCHMARK(function)->Iterations(1)->Unit(benchmark::kMillisecond)

namespace kq::bench {

using Work = std::function<void()>;

double Seconds(const Work& work);
double Median(std::vector<double> values);

// Times the two in turns and reports the ratio of their medians, which is to be at most `limit`.
void ReportRatio(benchmark::State& state, double limit, const Work& subject, const Work& reference,
                 int rounds = 21);
// For a figure that is not a ratio of times.
void ReportFigure(benchmark::State& state, const char* unit, double limit,
                  const std::function<double()>& measure);

}  // namespace kq::bench
