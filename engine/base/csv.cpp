/*
 * Turns CSV text into rows of string fields, and single fields into numbers. LoadResource finds
 * and reads a file and hands its text to Parse, which cuts it into records at line breaks outside
 * quotes and passes each one to SplitLine. Numbers are not converted on the way: a caller gives
 * single fields to ParseNumber. DetectSeparator, Parse and SplitLine each track quotes on their
 * own, so a change to the quoting rules has to be made in all three.
 */
#include "engine/base/csv.hpp"

#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"

namespace engine::Csv {

namespace {
// Without this the three mark bytes would end up in the first field of the first row. Text shorter
// than three bytes simply compares unequal.
std::string_view dropBom(std::string_view t) {
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    return t;
}
}  // namespace

char DetectSeparator(std::string_view text) {
    text = dropBom(text);
    bool quoted = false, any = false;
    for (char c : text) {
        // A doubled quote flips the flag twice, so "" inside a quoted field leaves it as it was.
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == ';') return ';';
        else if (!quoted && c == '\n') {
            // Blank lines before the first content are passed over: "\n\na;b" gives ';', while
            // "a,b\nc;d" stops at the first break and gives ','.
            if (any) break;
        } else if (c != '\r' && c != ' ' && c != '\t') {
            any = true;
        }
    }
    return ',';
}

// The result has one field more than there are separators outside quotes: "a,,b" gives three, and
// an empty line gives one empty field. Blanks around a field are kept.
Row SplitLine(std::string_view line, char sep) {
    Row out;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote also opens in the middle of a field, so ab"c,d"e becomes the one field
            // abc,de.
            quoted = true;
        } else if (c == sep) {
            out.push_back(std::move(field));
            // A moved-from string has no specified content, so it is cleared before the next field
            // is gathered.
            field.clear();
        } else if (c != '\r' || i + 1 != line.size()) {
            // A '\r' is dropped only as the very last character, for callers that pass a line with
            // its "\r\n" half cut.
            field += c;
        }
    }
    out.push_back(std::move(field));
    return out;
}

std::vector<Row> Parse(std::string_view text, char sep) {
    text = dropBom(text);
    if (sep == 0) sep = DetectSeparator(text);
    std::vector<Row> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        // A line ends at a line break outside quotes.
        bool quoted = false;
        std::size_t end = start;
        // A line break inside quotes stays in the record. A quote that is never closed takes the
        // rest of the text into one row.
        for (; end < text.size(); ++end) {
            if (text[end] == '"') quoted = !quoted;
            else if (text[end] == '\n' && !quoted) break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Lines of blanks give no row, but a line of separators alone does: ",," is a row of three
        // empty fields.
        if (line.find_first_not_of(" \t") != std::string_view::npos) rows.push_back(SplitLine(line, sep));
        start = end + 1;
    }
    return rows;
}

std::optional<double> ParseNumber(std::string_view field, bool decimalComma) {
    if (!decimalComma) return ParseDouble(field);
    std::string s(field);
    // "1,5" becomes "1.5" before parsing; "1.234,5" is refused, since its point could only be a
    // grouping mark.
    for (char& c : s)
        if (c == ',') c = '.';
        else if (c == '.') return std::nullopt;  // a point is no decimal mark here
    return ParseDouble(s);
}

// A file that is not found and one that cannot be read both give none; an empty file gives a list
// without rows.
std::optional<std::vector<Row>> LoadResource(std::string_view path, char separator) {
    auto file = Resources::Find(path, {".csv", ".txt"});
    if (!file) return std::nullopt;
    auto text = File::ReadAllText(*file);
    if (!text) return std::nullopt;
    return Parse(*text, separator);
}

}  // namespace engine::Csv
