// Format patterns, as texts and labels carry them: composite formats with alignment, and
// numeric and date patterns.
#include <chrono>

#include "engine/base/format.hpp"
#include "fuzz_target.hpp"

namespace {
std::vector<fuzz::Seed> FormatSeeds() {
    return {
        {"Composite", fuzz::FromText("{0:F1} and {1,-8}|{2,5:P0} {{x}} {3}")},
        // one item asked for 2 GB of padding; the other overflowed when its sign was flipped
        {"AlignmentOfTwoBillion", fuzz::FromText("{0,2000000000}")},
        {"AlignmentOfTheSmallestInt", fuzz::FromText("{0,-2147483648}")},
        {"Custom", fuzz::FromText("\x01" "#,##0.00;(#,##0.00);zero")},
        {"Standard", fuzz::FromText("\x01" "E999")},
        {"Date", fuzz::FromText("\x02" "yyyy-MM-dd HH:mm:ss.fff tt 'quoted' \\c")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(format, FormatSeeds) {
    // A first byte of 1 or 2 makes the rest a numeric or a date pattern, else it is composite.
    std::string_view text = fuzz::AsText(data, size);
    const int mode = size > 0 && (data[0] == 1 || data[0] == 2) ? data[0] : 0;
    if (mode) text.remove_prefix(1);
    std::string out;
    if (mode == 0) {
        out = engine::Format(text, 1.5, -3, "x", true, 12345678901234LL, 0.000123f);
    } else if (mode == 1) {
        for (double v : {0.0, -1.5, 123456.789, 1e300, -1e-300})
            if (engine::ToString(v, text).size() > 100000) __builtin_trap();
        engine::ToString(-9223372036854775807LL - 1, text);
        engine::ToString(18446744073709551615ULL, text);
        engine::ToString(0.1f, text);
    } else {
        engine::FormatDateTime(std::chrono::system_clock::time_point{}, text);
    }
    // No pattern grows without bound: the output stays within a fixed factor of the pattern.
    if (out.size() > 64 * 1024 + 1200 * size) __builtin_trap();
    return 0;
}
