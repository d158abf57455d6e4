#pragma once
// The yardstick the display benchmarks report in: a plain copy (or fill) of
// as many bytes as the measured work touches, timed in turns with it in the
// same run, so that both see the same load on a shared machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <vector>

namespace dvx::test {

// The shortest and the middle of some timings, in seconds.
struct Timings {
  std::vector<double> seconds;
  double Best() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double Median() {
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2),
                     seconds.end());
    return seconds[seconds.size() / 2];
  }
};

template <typename Work>
void Time(Timings& into, Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  into.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

enum class Yardstick { Memcpy, Memset };

// Times `work` in batches long enough for the clock, each followed by a batch
// of as many copies (or fills) of `bytes` bytes; the iteration time is the
// work's. Counters: yardstick_us, one copy's median time; ratio, the median
// work over it; best_ratio, the same for the fastest of each.
template <typename Work>
void AgainstYardstick(benchmark::State& state, size_t bytes, Work&& work,
                      Yardstick yardstick = Yardstick::Memcpy) {
  const size_t batch = std::max<size_t>(1, (256 * 1024) / std::max<size_t>(bytes, 1));
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  Timings works, copies;
  for (auto _ : state) {
    Time(works, [&] {
      for (size_t i = 0; i < batch; ++i) work();
    });
    benchmark::ClobberMemory();
    state.PauseTiming();
    Time(copies, [&] {
      for (size_t i = 0; i < batch; ++i) {
        if (yardstick == Yardstick::Memcpy) {
          std::memcpy(to.data(), from.data(), bytes);
        } else {
          std::memset(to.data(), static_cast<int>(i), bytes);
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      }
    });
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(batch);
  state.counters["yardstick_us"] = copies.Median() / n * 1e6;
  state.counters["work_us"] = works.Median() / n * 1e6;
  state.counters["ratio"] = works.Median() / copies.Median();
  state.counters["best_ratio"] = works.Best() / copies.Best();
  state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace dvx::test
