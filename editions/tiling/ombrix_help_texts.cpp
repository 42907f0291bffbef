/*
 * Splits the help resource into a title, named sections and one whole text, and copies them into
 * the text widgets once at start. Parse works on plain text alone; TryLoad puts the resource
 * lookup in front of it, and Start and FindPage both go through TryLoad, so each lookup of a page
 * reads and parses the resource afresh. Start assigns sections to widgets by index, while FindPage
 * goes by name.
 */
#include "editions/tiling/ombrix_help_texts.hpp"

#include <algorithm>

#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/text.hpp"

namespace museum {

using namespace engine;

namespace {

constexpr const char* kEditionScene = "OmbrixRizezOvorido";

// Comparing with six fixed characters keeps the result independent of the locale, and the bytes of
// non-ASCII UTF-8 letters never count as blank.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Only A to Z are folded; other letters, accented ones for instance, must match byte for byte. The
// size test comes first because the comparison reads as many characters from b as a has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

OmbrixHelpTexts::Parsed OmbrixHelpTexts::Parse(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r') clean += c;

    // Each line is taken with its line end; the trims below drop the last one.
    Parsed out;
    // Grows together with the names, one entry per heading, so a name and its section share an
    // index.
    std::vector<std::string> sectionLines;
    std::string whole;
    std::size_t at = 0;
    // The equal case lets empty text, or text ending in a line end, yield one last empty line,
    // which the trims remove. For "a\nb" the lines start at 0 and 2, and the loop ends with at =
    // 4.
    while (at <= clean.size()) {
        std::size_t end = clean.find('\n', at);
        if (end == std::string::npos) end = clean.size();
        const std::string_view line(clean.data() + at, end - at);
        at = end + 1;
        // The space is part of the mark, so "##Intro" is an ordinary line. As an example, "#
        // Help\n## A\nx" gives the title "Help", the name "A", the section "x" and the whole text
        // "A\nx".
        if (line.starts_with("## ")) {
            out.names.push_back(Trim(line.substr(3)));
            sectionLines.emplace_back();
            whole += '\n' + out.names.back() + '\n';
        } else if (line.starts_with("# ")) {
            out.title = Trim(line.substr(2));
        } else {
            // Lines before the first heading have no section and go into the whole text only.
            if (!sectionLines.empty()) (sectionLines.back() += line) += '\n';
            (whole += line) += '\n';
        }
    }
    out.sections.reserve(sectionLines.size());
    for (const std::string& s : sectionLines) out.sections.push_back(Trim(s));
    out.whole = Trim(whole);
    return out;
}

bool OmbrixHelpTexts::TryLoad(std::string& title, std::vector<std::string>& names, std::vector<std::string>& sections,
                              std::string& whole) {
    title.clear();
    names.clear();
    sections.clear();
    whole.clear();
    const std::optional<std::string> text = Resources::LoadText(ResourcePath);
    if (!text) return false;
    Parsed p = Parse(*text);
    title = std::move(p.title);
    names = std::move(p.names);
    sections = std::move(p.sections);
    whole = std::move(p.whole);
    return true;
}

std::optional<std::string> OmbrixHelpTexts::FindPage(std::string_view pageTitle) {
    const std::string wanted = Trim(pageTitle);
    // Without this a blank title would match a section whose heading has no name.
    if (wanted.empty()) return std::nullopt;
    std::string title, whole;
    std::vector<std::string> names, sections;
    if (!TryLoad(title, names, sections, whole)) return std::nullopt;
    const std::size_t n = std::min(names.size(), sections.size());
    for (std::size_t i = 0; i < n; ++i)
        if (EqualsIgnoringCase(names[i], wanted)) return sections[i];
    return std::nullopt;
}

void OmbrixHelpTexts::Start() {
    if (SceneManager::GetActiveScene().name() != kEditionScene) return;
    std::string title, whole;
    std::vector<std::string> names, sections;
    if (!TryLoad(title, names, sections, whole)) {
        Debug::LogWarning("[OmbrixHelpTexts] Texts/OmbrixHelp not found in Resources.", this);
        return;
    }
    if (ui::RichText* t = helpText.get()) t->text = whole;
    else if (!titleText && pageTexts.empty())
        Debug::LogWarning("[OmbrixHelpTexts] No text field assigned: the Help text is not filled.", this);
    if (ui::RichText* t = titleText.get()) t->text = title;
    for (std::size_t i = 0; i < pageTexts.size(); ++i) {
        ui::RichText* t = pageTexts[i].get();
        if (!t) continue;
        // A page without a section keeps its text and gets its own warning: with ten widgets and
        // eight sections, indices 8 and 9 are reported.
        if (sections.size() > i) t->text = sections[i];
        else
            Debug::LogWarning("[OmbrixHelpTexts] pageTexts[" + std::to_string(i) + "] has no section in OmbrixHelp.txt (" +
                                  std::to_string(sections.size()) + " sections).",
                              this);
    }
}

}  // namespace museum
