#pragma once
// CSV text as the data files write it: fields separated by commas, or by semicolons with
// decimal commas ("1,5;2"); fields may be quoted ("a, b" and "" for a quote inside).
// Line ends "\n" or "\r\n"; a byte-order mark at the start is dropped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Csv {

using Row = std::vector<std::string>;

// ';' when the first line that is not empty has a semicolon outside quotes, else ','.
char DetectSeparator(std::string_view text);
// Fields of one line (quotes removed).
Row SplitLine(std::string_view line, char separator = ',');
// Every line that is not empty, split; `separator` 0 detects it.
std::vector<Row> Parse(std::string_view text, char separator = 0);
// A number in a field: "1.5", or "1,5" when `decimalComma`; surrounding blanks allowed.
std::optional<double> ParseNumber(std::string_view field, bool decimalComma = false);
// A CSV text resource ("Folder/Timing" finds "Folder/Timing.csv"), parsed; none when missing.
std::optional<std::vector<Row>> LoadResource(std::string_view path, char separator = 0);

}  // namespace engine::Csv
