// Drawing a multiple insert against the plain inserts it stands for.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
