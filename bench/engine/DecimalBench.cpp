// Money amounts are parsed from and printed to every wire message and record.

#include <benchmark/benchmark.h>

#include <string_view>

#include "base/Decimal.h"

static void BM_DecimalParseFormat(benchmark::State& state) {
  std::string_view text = "1234.5678";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    const base::Decimal value = base::Decimal::Parse(text);
    std::string printed = value.ToString();
    benchmark::DoNotOptimize(printed);
  }
}
BENCHMARK(BM_DecimalParseFormat);
