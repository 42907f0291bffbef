// CSV data files, with either separator, and the numbers in their fields.
#include "engine/base/csv.hpp"
#include "fuzz_target.hpp"

namespace {
std::vector<fuzz::Seed> CsvSeeds() {
    return {
        {"Commas", fuzz::FromText("time,note\n0.5,60\n1.25,62\n")},
        {"SemicolonsAndDecimalCommas", fuzz::FromText("\xEF\xBB\xBFtime;note\r\n0,5;60\r\n1,25;62\r\n")},
        {"Quotes", fuzz::FromText("\"a, b\",\"say \"\"hi\"\"\"\n\"open\n")},
        {"Numbers", fuzz::FromText("1e400,-0,nan,inf,0x10, 7 ,1.5.5\n")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(csv, CsvSeeds) {
    std::string_view text = fuzz::AsText(data, size);
    // The separator also settles the number format: a semicolon file may write 0,5 for a half, so
    // the flag passed to ParseNumber follows it.
    const char sep = engine::Csv::DetectSeparator(text);
    for (const auto& row : engine::Csv::Parse(text))
        for (const std::string& field : row) engine::Csv::ParseNumber(field, sep == ';');
    // Results are not compared; an input fails only by crashing or tripping a sanitizer.
    return 0;
}
