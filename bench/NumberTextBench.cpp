#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"

#include <benchmark/benchmark.h>

// Every figure of a report passes through a pattern or the general number form at least once.
static void FormatMoneyPattern(benchmark::State& state) {
    double v = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt::Format(v, QStringLiteral("£##,0.00")));
        v += 0.01;
    }
}
BENCHMARK(FormatMoneyPattern);

static void GeneralNumberForm(benchmark::State& state) {
    double v = 1000.0 / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt::Str(v));
        v += 0.01;
    }
}
BENCHMARK(GeneralNumberForm);

static void ParseGroupedNumber(benchmark::State& state) {
    const QString text = QStringLiteral("£12,500.00");
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::ParseNumber(text));
}
BENCHMARK(ParseGroupedNumber);
