/*
 * Loads a manual's Markdown text and splits it into a title and named sections. LoadScene and
 * LoadFromResourcePath both go through Load, which clears the old manual, reads the resource, has
 * Parse take it apart and moves the result into the members that GetSection and HasSection look
 * up. Parse works on the text alone and touches no member, so all state changes happen in Clear
 * and Load. Section names are stored in upper case, and lookups convert theirs the same way.
 */
#include "services/manual/manual_reader.hpp"

#include <vector>

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/log.hpp"

namespace ZelM::Manual {

namespace {

// The UTF-8 byte order mark; left in place it would hide a "# " or "##" at the very start of the
// text.
constexpr std::string_view k_Bom = "\xEF\xBB\xBF";

// Plain comparisons match no byte of a multi-byte UTF-8 character and do not depend on the locale;
// std::isspace would need a cast for negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// White space, then hyphens, then white space again off both ends: a body framed by
// horizontal rules loses them.
std::string TrimBody(std::string_view body) {
    // For example "\n---\nText\n---\n" becomes "Text": the first trim exposes the hyphens, and the
    // last one removes the line breaks they leave behind.
    std::string_view b = engine::Str::Trim(body);
    while (!b.empty() && b.front() == '-') b.remove_prefix(1);
    while (!b.empty() && b.back() == '-') b.remove_suffix(1);
    return std::string(engine::Str::Trim(b));
}

// The positions where a line begins with "##" and at least one white-space character,
// with the end of the marker (the white space runs on, line breaks included).
struct Split { std::size_t begin, end; };
std::vector<Split> SectionMarkers(std::string_view text) {
    std::vector<Split> out;
    // The bound keeps text[i + 2] inside the text. A "###" heading is no marker, because its third
    // character is not white space, so it stays in the body of its section.
    for (std::size_t i = 0; i + 2 < text.size();) {
        bool lineStart = i == 0 || text[i - 1] == '\n';
        if (lineStart && text[i] == '#' && text[i + 1] == '#' && IsSpace(text[i + 2])) {
            std::size_t e = i + 2;
            while (e < text.size() && IsSpace(text[e])) ++e;
            out.push_back({i, e});
            i = e;
            continue;
        }
        ++i;
    }
    return out;
}

}  // namespace

// "Scene 12 - Echoes" becomes "Echoes", while "Scene 12 Echoes" has no dash and stays whole. The
// prefix is eaten from s, and t keeps the trimmed title for each way out where the pattern does
// not fit.
std::string ManualReader::StripScenePrefix(std::string_view title) {
    std::string_view t = engine::Str::Trim(title);
    std::string_view s = t;
    auto skipSpaces = [&s] {
        std::size_t n = 0;
        while (n < s.size() && IsSpace(s[n])) ++n;
        s.remove_prefix(n);
        return n;
    };
    if (s.substr(0, 5) != "Scene") return std::string(t);
    s.remove_prefix(5);
    if (skipSpaces() == 0) return std::string(t);  // "Scene12" keeps its prefix
    std::size_t digits = 0;
    while (digits < s.size() && IsDigit(s[digits])) ++digits;
    if (digits == 0) return std::string(t);
    s.remove_prefix(digits);
    skipSpaces();
    // These two dashes take three bytes each in UTF-8, the plain hyphen one.
    if (s.starts_with("\xE2\x80\x94") || s.starts_with("\xE2\x80\x93")) s.remove_prefix(3);  // em dash, en dash
    else if (s.starts_with("-")) s.remove_prefix(1);
    else return std::string(t);
    skipSpaces();
    return std::string(engine::Str::Trim(s));
}

// For "# Scene 3 - Bells\n## Enjoy\nHello\n" the title is "Bells" and the pieces are "# Scene 3 -
// Bells\n" and "Enjoy\nHello\n". The first piece has no known heading and is dropped; the second
// is stored as ENJOY with the body "Hello".
ManualReader::Parsed ManualReader::Parse(std::string_view text) {
    Parsed p;
    if (text.starts_with(k_Bom)) text.remove_prefix(k_Bom.size());
    p.raw = std::string(text);

    // The title: the first line that begins with "# ".
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // A "## " line does not match, as its second character is not a space. A bare "# " does
        // not either, because the trimming above has cut it to "#".
        if (line.starts_with("# ")) {
            p.title = StripScenePrefix(line.substr(2));
            p.hasTitle = true;
            break;
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    // The sections: pieces between the "## " markers, each a heading line and a body.
    std::vector<Split> marks = SectionMarkers(text);
    // The pieces are views into the caller's text; what goes into the result is copied into
    // strings, so the result may outlive that text.
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (const Split& m : marks) {
        pieces.push_back(text.substr(from, m.begin - from));
        from = m.end;
    }
    pieces.push_back(text.substr(from));
    for (std::string_view piece : pieces) {
        if (engine::Str::IsNullOrWhiteSpace(piece)) continue;
        std::size_t br = piece.find_first_of("\r\n");
        // A heading with no line break after it has no body, so its section counts as missing.
        if (br == std::string_view::npos) continue;
        std::string key = UpperAscii(engine::Str::Trim(piece.substr(0, br)));
        bool known = false;
        for (const char* k : KnownSections) known = known || key == k;
        if (!known) continue;
        // When a heading occurs twice the later body replaces the earlier one, while the order
        // list keeps both entries and Load logs both.
        p.sections[key] = TrimBody(piece.substr(br));
        p.order.push_back(key);
    }
    return p;
}

void ManualReader::Clear() {
    _sections.clear();
    _title.clear();
    _rawText.clear();
    _loadedScene = -1;
}

bool ManualReader::LoadScene(int sceneNumber) {
    return Load("Texts/Scene" + std::to_string(sceneNumber), sceneNumber, true);
}

// Such a text belongs to no numbered scene; 0 is recorded, which differs from the -1 that Clear
// sets.
bool ManualReader::LoadFromResourcePath(const std::string& resourcePath) { return Load(resourcePath, 0, false); }

bool ManualReader::Load(const std::string& path, int sceneNumber, bool sceneManual) {
    namespace Debug = engine::Debug;
    using engine::Format;
    // Cleared before reading, so a failed load leaves an empty reader and not the previous scene's
    // manual.
    Clear();
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        Debug::LogWarning(sceneManual ? "[ManualReader] File not found: Resources/" + path + ".md"
                                      : "[ManualReader] not found: Resources/" + path,
                          this);
        return false;
    }
    Parsed p = Parse(*text);
    // Only the text, title and sections are moved out; the order list and hasTitle are still read
    // from p below.
    _rawText = std::move(p.raw);
    _title = std::move(p.title);
    _sections = std::move(p.sections);
    _loadedScene = sceneNumber;

    std::size_t chars = engine::Str::Length(_rawText);
    Debug::Log(sceneManual ? Format("[ManualReader] Loaded Resources/{0}.md ({1} chars)", path, chars)
                           : Format("[ManualReader] Loaded Resources/{0} ({1} chars)", path, chars),
               this);
    for (const std::string& key : p.order) Debug::Log("[ManualReader] Parsed section '" + key + "'", this);
    for (const char* key : KnownSections) {
        auto it = _sections.find(key);
        if (it != _sections.end())
            Debug::Log(Format("[ManualReader] Section '{0}': {1} chars", key, engine::Str::Length(it->second)), this);
        else if (sceneManual)
            Debug::LogWarning(Format("[ManualReader] Section '{0}' missing in Scene{1}.md", key, sceneNumber), this);
        else
            Debug::LogWarning("[ManualReader] Section '" + std::string(key) + "' missing in " + path, this);
    }
    // hasTitle is separate from the title text: "# Scene 3 -" is a heading, yet stripping leaves
    // it empty, and then no warning is logged here.
    if (!p.hasTitle) Debug::LogWarning(Format("[ManualReader] no H1 title found for scene {0}", sceneNumber), this);
    return true;
}

bool ManualReader::HasSection(std::string_view section) const { return _sections.contains(UpperAscii(section)); }

// Returns a copy, so the caller's text stays valid when another manual is loaded. An empty string
// means that the section exists without a body; no value means that it is absent.
std::optional<std::string> ManualReader::GetSection(std::string_view section) const {
    auto it = _sections.find(UpperAscii(section));
    if (it == _sections.end()) return std::nullopt;
    return it->second;
}

}  // namespace ZelM::Manual
