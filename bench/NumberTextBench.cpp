/*
 * Times FormatNumber and ParseNumber over whole samples of numbers, next to std::to_chars and
 * std::from_chars. Sample draws the numbers from a fixed seed, and Texts passes them through
 * FormatNumber to make the strings that both parsing benchmarks read. Samples are built before the
 * timed loop, so their cost stays out of the figures. One iteration covers a whole sample, and
 * PerValue brings the time down to a single number.
 */
#include "numeric/NumberText.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace kestrum;

namespace {

// Sample casts i % 4 to a Kind, so the four real kinds must keep the values 0 to 3, with Mixed
// after them.
enum class Kind { Integers, Fractions, Tiny, Huge, Mixed };

// A fixed sample of 4000 values of one kind; every other one negative.
std::vector<double> Sample(Kind kind) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values;
    for (int i = 0; i < 4000; ++i) {
        // A mixed sample goes integer, fraction, tiny, huge, then integer again. The sign goes by
        // i % 2, so there the fractions and huge values are the negative ones.
        const Kind k = kind == Kind::Mixed ? static_cast<Kind>(i % 4) : kind;
        double v = 0;
        switch (k) {
        case Kind::Integers: // shears and axial forces of round loads and spans
            v = std::round(unit(random) * 1e6);
            break;
        case Kind::Fractions: // moments of loads and spans with decimals, as the analysis makes
            // For example, a load of 2000 on a span of 5 gives 0.045 * 2000 * 25 = 2250.
            v = 0.045 * std::round(unit(random) * 5000) * std::pow(1 + unit(random) * 9, 2);
            break;
        case Kind::Tiny: // rounding residues of column moments, and far below
            // The exponent runs from -16 down to -306, which stays above the smallest normal
            // double, about 2.2e-308.
            v = std::pow(10.0, -16 + unit(random) * -290);
            break;
        case Kind::Huge:
            v = std::pow(10.0, 16 + unit(random) * 290);
            break;
        case Kind::Mixed:
            break;
        }
        values.push_back(i % 2 != 0 ? -v : v);
    }
    return values;
}

void PerValue(benchmark::State& state, std::size_t count) {
    // The library multiplies count by the iterations, divides by the time and inverts: 4000 values
    // in 80 microseconds show as 20 ns per value.
    state.counters["per_value"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void Format(benchmark::State& state, Kind kind) {
    const std::vector<double> values = Sample(kind);
    for (auto _ : state)
        for (const double v : values)
            benchmark::DoNotOptimize(FormatNumber(v, '.'));
    PerValue(state, values.size());
}

// The baseline: the standard library's general format with 15 digits, into a string.
void ToChars(benchmark::State& state, Kind kind) {
    const std::vector<double> values = Sample(kind);
    for (auto _ : state) {
        for (const double v : values) {
            // A sign, 15 digits, a point and an exponent such as e-306 take 22 characters, so 32
            // are enough. to_chars adds no terminating zero, hence the string's end at end.ptr.
            char text[32];
            const auto end =
                std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
            benchmark::DoNotOptimize(std::string(text, end.ptr));
        }
    }
    PerValue(state, values.size());
}

// The mark is '.' because from_chars accepts no other.
std::vector<std::string> Texts(Kind kind) {
    std::vector<std::string> texts;
    for (const double v : Sample(kind))
        texts.push_back(FormatNumber(v, '.'));
    return texts;
}

void Parse(benchmark::State& state, Kind kind) {
    const std::vector<std::string> texts = Texts(kind);
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(ParseNumber(text, '.'));
    PerValue(state, texts.size());
}

// The baseline: the standard library reading the same texts as a long double.
void FromChars(benchmark::State& state, Kind kind) {
    const std::vector<std::string> texts = Texts(kind);
    for (auto _ : state) {
        for (const std::string& text : texts) {
            long double value;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    PerValue(state, texts.size());
}

} // namespace

BENCHMARK_CAPTURE(Format, integers, Kind::Integers);
BENCHMARK_CAPTURE(Format, fractions, Kind::Fractions);
BENCHMARK_CAPTURE(Format, tiny, Kind::Tiny);
BENCHMARK_CAPTURE(Format, huge, Kind::Huge);
BENCHMARK_CAPTURE(Format, mixed, Kind::Mixed);
BENCHMARK_CAPTURE(ToChars, integers, Kind::Integers);
BENCHMARK_CAPTURE(ToChars, fractions, Kind::Fractions);
BENCHMARK_CAPTURE(ToChars, mixed, Kind::Mixed);
BENCHMARK_CAPTURE(Parse, integers, Kind::Integers);
BENCHMARK_CAPTURE(Parse, fractions, Kind::Fractions);
BENCHMARK_CAPTURE(Parse, tiny, Kind::Tiny);
BENCHMARK_CAPTURE(Parse, huge, Kind::Huge);
BENCHMARK_CAPTURE(Parse, mixed, Kind::Mixed);
BENCHMARK_CAPTURE(FromChars, integers, Kind::Integers);
BENCHMARK_CAPTURE(FromChars, fractions, Kind::Fractions);
BENCHMARK_CAPTURE(FromChars, tiny, Kind::Tiny);
BENCHMARK_CAPTURE(FromChars, huge, Kind::Huge);
BENCHMARK_CAPTURE(FromChars, mixed, Kind::Mixed);
