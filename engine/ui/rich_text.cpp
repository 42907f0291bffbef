/*
 * Turns marked-up text into code points with shared styles, then places them as glyphs in a box.
 * Parser walks the input once, buffering plain text and flushing it under the style in force
 * before a tag changes that style, which keeps the text and style arrays equally long.
 * LayoutRichText takes that result through passes that depend on each other's order: break into
 * lines, drop or shorten lines, place glyphs along a pen, shift them for alignment. Breaking and
 * placing both measure characters through Measurer, so their widths agree. Bold faces come from a
 * cache in FaceFor that callers share under a mutex.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "engine/base/strings.hpp"
#include "engine/render/font.hpp"

namespace engine::ui {

namespace {

constexpr float kScriptScale = 0.58f;      // a superscript's size against its line's
constexpr float kSuperRaise = 0.42f;       // ems of the enclosing size
// Ems of the enclosing size as well, but downwards: the sign is applied where the tag is read.
constexpr float kSubLower = 0.16f;

std::string lower(std::string_view s) {
    std::string o(s);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold in non-ASCII text.
    for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return o;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view s) {
    // Blanks outside the quotes go, blanks inside them stay. The length test keeps a lone quote
    // character from counting as both ends of a pair.
    s = trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

bool parseFloat(std::string_view s, float& out) {
    s = trim(s);
    // std::from_chars does not accept a leading plus, so "+4" has to lose it first; a minus is
    // left for it to read.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The number must use up the whole string, so "12abc" is refused, and so are "inf" and "nan",
    // which from_chars would accept.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Gives -1 for anything that is not a hex digit; callers test for that before doing arithmetic
// with the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value with an optional unit: "12", "1.5em", "120%".
struct Measure {
    float value = 0;
    enum Unit { Units, Em, Percent } unit = Units;
    bool relative = false;  // a leading + or -
};
bool parseMeasure(std::string_view s, Measure& m) {
    s = trim(s);
    if (s.empty()) return false;
    // Noted before the unit is cut off. The sign also stays in the number, so "-4" gives a value
    // of -4 with relative set and can simply be added.
    m.relative = s.front() == '+' || s.front() == '-';
    // More than two characters are required, so a bare "em" is not taken as a unit without a
    // number; it fails in parseFloat instead.
    if (s.size() > 2 && lower(s.substr(s.size() - 2)) == "em") {
        m.unit = Measure::Em;
        s.remove_suffix(2);
    } else if (s.back() == '%') {
        m.unit = Measure::Percent;
        s.remove_suffix(1);
    } else if (s.size() > 2 && lower(s.substr(s.size() - 2)) == "px") {
        // The unit stays at its default, which makes "12px" the same as "12".
        s.remove_suffix(2);
    }
    return parseFloat(s, m.value);
}

const std::map<std::string, Color, std::less<>>& namedColors() {
    // Built once on first use and read-only afterwards. Keys must be lower case, because the
    // lookup lowers the name it is given.
    static const std::map<std::string, Color, std::less<>> names = {
        {"black", {0, 0, 0, 1}},           {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},             {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},            {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},       {"purple", {0.627f, 0.125f, 0.941f, 1}},
        {"cyan", {0, 1, 1, 1}},            {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"darkblue", {0, 0, 0.545f, 1}},   {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"lime", {0, 1, 0, 1}},            {"navy", {0, 0, 0.5f, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},      {"olive", {0.5f, 0.5f, 0, 1}},
        {"maroon", {0.5f, 0, 0, 1}},       {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"pink", {1, 0.753f, 0.796f, 1}},  {"gold", {1, 0.843f, 0, 1}},
        {"clear", {0, 0, 0, 0}},
    };
    return names;
}

}  // namespace

// Leaves out untouched when it returns false, so a caller's colour survives a bad value.
bool ParseRichTextColor(std::string_view value, Color& out) {
    value = unquote(value);
    if (value.empty()) return false;
    if (value.front() != '#') {
        auto it = namedColors().find(lower(value));
        if (it == namedColors().end()) return false;
        out = it->second;
        return true;
    }
    // Every digit is checked here, before the length is looked at, so the two lambdas below never
    // see a -1 from hexDigit.
    std::string_view h = value.substr(1);
    for (char c : h)
        if (hexDigit(c) < 0) return false;
    auto byte = [&](std::size_t i) { return (hexDigit(h[i]) * 16 + hexDigit(h[i + 1])) / 255.0f; };
    // A single digit stands for itself doubled, and 17 times the digit does that: F gives 255 and
    // 8 gives 136 (hex 88). "#F80" thus equals "#FF8800".
    auto nib = [&](std::size_t i) { return hexDigit(h[i]) * 17 / 255.0f; };
    switch (h.size()) {
        case 3: out = Color(nib(0), nib(1), nib(2), 1); return true;
        case 4: out = Color(nib(0), nib(1), nib(2), nib(3)); return true;
        case 6: out = Color(byte(0), byte(2), byte(4), 1); return true;
        case 8: out = Color(byte(0), byte(2), byte(4), byte(6)); return true;
        default: return false;
    }
}

namespace {

// Reads the markup into characters with style indices.
class Parser {
public:
    // The base colour and size form the bottom of their stacks. Closing tags never pop that entry,
    // so back() on either stack is valid at any time.
    Parser(const RichStyle& base, ParsedRichText& out) : base_(base), out_(out) {
        colors_.push_back(base.color);
        sizes_.push_back(base.size);
    }

    void run(std::string_view text, bool markup) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (markup && text[i] == '<') {
                // The bracket is only a candidate tag. In "a < b <b>" the first '<' finds the '>'
                // of the real tag, but the text between holds another '<', so the first is kept as
                // text and the second gets its own turn.
                std::size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos) {
                    std::string_view inner = text.substr(i + 1, close - i - 1);
                    if (inner.find('<') == std::string_view::npos && tag(inner)) {
                        i = close + 1;
                        continue;
                    }
                }
            }
            // The search starts one past i, so a '<' that was not a tag is copied as text and the
            // loop moves on by at least one byte.
            std::size_t next = markup ? text.find('<', i + 1) : std::string_view::npos;
            if (next == std::string_view::npos) next = text.size();
            pending_.append(text.substr(i, next - i));
            i = next;
        }
        // The last run has to reach out_.text before links left open are closed, since closeLink
        // takes its count from the length of that text.
        flush();
        while (!links_.empty()) closeLink();
    }

private:
    // A tag it knows (true), or text (false).
    bool tag(std::string_view inner) {
        bool closing = !inner.empty() && inner.front() == '/';
        if (closing) inner.remove_prefix(1);
        std::size_t eq = inner.find('=');
        // The name ends at the first '=' or space, whichever comes earlier; npos is the largest
        // value, so min also works when one or both are absent. A blank right after '<' leaves an
        // empty name, and the whole is then text.
        std::size_t nameEnd = std::min(eq, inner.find(' '));
        std::string name = lower(trim(inner.substr(0, nameEnd)));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : inner.substr(eq + 1);
        // Inside noparse only its own closing tag is recognised. This test must stay ahead of all
        // the others, or tags in the block would take effect.
        if (noparse_) {
            if (closing && name == "noparse") {
                flush();
                noparse_ = false;
                return true;
            }
            return false;
        }
        if (name.empty()) return false;

        if (name == "b" || name == "i" || name == "u" || name == "s") {
            if (!value.empty()) return false;
            // Depths are counted, so in <b>x<b>y</b>z</b> the z is still bold. Surplus closing
            // tags stop at zero and cannot cancel a later opening one.
            int& depth = name == "b" ? bold_ : name == "i" ? italic_ : name == "u" ? underline_ : strike_;
            flush();
            depth = closing ? std::max(depth - 1, 0) : depth + 1;
            return true;
        }
        if (name == "color") {
            Color c;
            if (closing) {
                flush();
                if (colors_.size() > 1) colors_.pop_back();
                return true;
            }
            // A value that is not a colour makes the tag plain text, and nothing is pushed for it.
            if (!ParseRichTextColor(value, c)) return false;
            flush();
            colors_.push_back(c);
            return true;
        }
        if (name == "alpha") {
            flush();
            if (closing) {
                // Alpha is one value and not a stack, so closing returns to fully opaque scaling,
                // whatever was set before. It is independent of the colour tags: </color> does not
                // reset it.
                alpha_ = 1;
                return true;
            }
            std::string_view v = unquote(value);
            if (v.size() == 3 && v[0] == '#' && hexDigit(v[1]) >= 0 && hexDigit(v[2]) >= 0) {
                // Two hex digits over 255: "#80" is 128 / 255, about 0.5. The result multiplies
                // the alpha of the colour in force.
                alpha_ = (hexDigit(v[1]) * 16 + hexDigit(v[2])) / 255.0f;
                return true;
            }
            return false;
        }
        if (name == "size") {
            if (closing) {
                flush();
                if (sizes_.size() > 1) sizes_.pop_back();
                return true;
            }
            Measure m;
            if (!parseMeasure(unquote(value), m)) return false;
            // Sizes are worked out from the base size, not from an enclosing size tag. With a base
            // of 36, "120%" gives 43.2, "1.5em" gives 54, "+4" gives 40 and "24" gives 24, at any
            // nesting depth.
            float s = m.unit == Measure::Percent ? base_.size * m.value / 100.0f
                      : m.unit == Measure::Em    ? base_.size * m.value
                      : m.relative               ? base_.size + m.value
                                                 : m.value;
            flush();
            // Clamped because an offset such as "-50" on a base of 36 would otherwise give a
            // negative size.
            sizes_.push_back(std::max(s, 0.0f));
            return true;
        }
        if (name == "sup" || name == "sub") {
            if (!value.empty()) return false;
            flush();
            if (closing) {
                // Superscripts and subscripts share one stack, so either closing tag ends the
                // innermost of them.
                if (!scripts_.empty()) scripts_.pop_back();
                return true;
            }
            Script s;
            s.position = name == "sup" ? ScriptPosition::Super : ScriptPosition::Sub;
            // Read before the push, because the shift is measured in the size around the script.
            // At size 36 a superscript rises 15.12 and is drawn at 20.88; another inside it rises
            // 0.42 * 20.88 more, to about 23.89, at 0.58 * 0.58 of the line's size.
            float enclosing = drawnSize();
            s.scale = scriptScale() * kScriptScale;
            s.offset = scriptOffset() + (name == "sup" ? kSuperRaise : -kSubLower) * enclosing;
            scripts_.push_back(s);
            return true;
        }
        if (name == "mspace" || name == "cspace") {
            auto& stack = name == "mspace" ? mspace_ : cspace_;
            flush();
            if (closing) {
                if (!stack.empty()) stack.pop_back();
                return true;
            }
            Measure m;
            if (!parseMeasure(unquote(value), m)) return false;
            // Turned into units on the spot, so a size tag further in does not change the spacing.
            // At a drawn size of 36, "0.6em" is stored as 21.6.
            stack.push_back(m.unit == Measure::Units ? m.value : m.value * drawnSize() * (m.unit == Measure::Percent ? 0.01f : 1.0f));
            return true;
        }
        if (name == "link") {
            // Flushing first makes out_.text.size() the true position at which the link starts or
            // ends.
            flush();
            if (closing) {
                if (!links_.empty()) closeLink();
                return true;
            }
            RichTextLink l;
            l.id = std::string(unquote(value));
            l.firstCharacter = static_cast<int>(out_.text.size());
            // The stack holds indices and not pointers, since out_.links can reallocate when a
            // nested link is added. Characters carry the innermost open link.
            links_.push_back(static_cast<int>(out_.links.size()));
            out_.links.push_back(std::move(l));
            return true;
        }
        // No flush is needed: the newline joins the pending run and takes its style, which later
        // sets the height of a line left empty. A closing </br> falls through and is text.
        if (name == "br" && !closing) {
            pending_ += '\n';
            return true;
        }
        if (name == "noparse") {
            flush();
            noparse_ = !closing;
            return true;
        }
        // These vanish from the text, opening or closing, whatever their value. The style does not
        // change, so the pending run carries on across them without a flush.
        static const char* ignored[] = {"align", "font", "font-weight", "indent", "line-height", "line-indent",
                                        "lowercase", "uppercase", "allcaps", "smallcaps", "margin", "mark",
                                        "nobr", "page", "pos", "rotate", "space", "style", "voffset", "width",
                                        "gradient", "material"};
        for (const char* n : ignored)
            if (name == n) return true;
        return false;
    }

    // Values accumulated over all nested scripts: scale is the factor on the line's size, offset
    // the total shift in units. The top entry alone is therefore enough, and popping it restores
    // the outer state.
    struct Script {
        ScriptPosition position = ScriptPosition::Normal;
        float scale = 1;
        float offset = 0;
    };
    float scriptScale() const { return scripts_.empty() ? 1.0f : scripts_.back().scale; }
    float scriptOffset() const { return scripts_.empty() ? 0.0f : scripts_.back().offset; }
    float drawnSize() const { return sizes_.back() * scriptScale(); }

    // Builds a full style from the stacks and counters. A flag set in the base stays on whatever
    // the tags do.
    RichStyle current() const {
        RichStyle s = base_;
        s.bold = bold_ > 0 || base_.bold;
        s.italic = italic_ > 0 || base_.italic;
        s.underline = underline_ > 0 || base_.underline;
        s.strikethrough = strike_ > 0 || base_.strikethrough;
        s.color = colors_.back();
        s.color.a *= alpha_;
        // Kept apart from the drawn size: line heights use lineSize, so a superscript does not
        // make its line shorter or taller.
        s.lineSize = sizes_.back();
        s.size = drawnSize();
        s.baselineOffset = scriptOffset();
        s.script = scripts_.empty() ? ScriptPosition::Normal : scripts_.back().position;
        s.monospace = mspace_.empty() ? 0 : mspace_.back();
        s.characterSpacing = cspace_.empty() ? 0 : cspace_.back();
        s.link = links_.empty() ? -1 : links_.back();
        return s;
    }

    // Equal styles share an entry. The last one used is tried first, as runs often continue in it,
    // and then the table is searched.
    std::uint16_t styleIndex() {
        RichStyle s = current();
        if (last_ >= 0 && out_.styles[last_] == s) return static_cast<std::uint16_t>(last_);
        for (std::size_t i = 0; i < out_.styles.size(); ++i)
            if (out_.styles[i] == s) return static_cast<std::uint16_t>(last_ = static_cast<int>(i));
        // Indices are stored in 16 bits. Once the table holds 65535 entries it stops growing, and
        // further new styles use its last entry instead of an index that wraps round.
        if (out_.styles.size() >= 0xFFFF) return static_cast<std::uint16_t>(out_.styles.size() - 1);
        out_.styles.push_back(s);
        last_ = static_cast<int>(out_.styles.size() - 1);
        return static_cast<std::uint16_t>(last_);
    }

    // Must run before any change to the style state, because the buffered text is given the style
    // in force at this moment. An empty buffer returns early, so back-to-back tags add no styles
    // that no character uses.
    void flush() {
        if (pending_.empty()) return;
        std::u32string cps = Str::Decode(pending_);
        pending_.clear();
        std::uint16_t st = styleIndex();
        out_.text += cps;
        // One entry per code point, not per byte, so style[i] always belongs to text[i].
        out_.style.insert(out_.style.end(), cps.size(), st);
    }

    // Needs an open link and an empty pending buffer. The link's text is cut from the finished
    // characters, so it holds no tags, and includes the text of links nested in it.
    void closeLink() {
        RichTextLink& l = out_.links[links_.back()];
        l.characterCount = static_cast<int>(out_.text.size()) - l.firstCharacter;
        l.text = Str::Encode(std::u32string_view(out_.text).substr(l.firstCharacter, l.characterCount));
        links_.pop_back();
    }

    const RichStyle base_;
    ParsedRichText& out_;
    std::string pending_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<Script> scripts_;
    std::vector<float> mspace_, cspace_;
    std::vector<int> links_;
    float alpha_ = 1;
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
    bool noparse_ = false;
    // Index of the style used last, or -1 before the first run.
    int last_ = -1;
};

}  // namespace

ParsedRichText ParseRichText(std::string_view text, const RichStyle& base, bool markup) {
    ParsedRichText out;
    out.styles.push_back(base);  // style 0 is the base, for empty lines and added glyphs
    Parser(base, out).run(text, markup);
    return out;
}

// The style passed in has no influence on the characters, so a default one will do.
std::string StripRichTextTags(std::string_view text) { return Str::Encode(ParseRichText(text, RichStyle{}).text); }

std::vector<std::u32string> RichLayout::lineTexts() const {
    std::vector<std::u32string> out;
    out.reserve(lines.size());
    for (const RichLine& l : lines) {
        std::u32string s;
        for (int i = 0; i < l.glyphCount; ++i) s += glyphs[l.firstGlyph + i].cp;
        out.push_back(std::move(s));
    }
    return out;
}

// ---- faces ----

Font& FaceFor(const Font* font, bool bold) {
    static std::shared_ptr<Font> fallback = Font::Default();
    // Fonts are shared objects; drawing puts glyphs into their atlases.
    Font& regular = const_cast<Font&>(font ? *font : *fallback);
    if (!bold) return regular;
    static std::mutex m;
    static std::map<const Font*, std::shared_ptr<Font>> bolds;
    std::lock_guard<std::mutex> lock(m);
    auto it = bolds.find(&regular);
    if (it == bolds.end()) {
        std::shared_ptr<Font> b;
        // Looks for the bold file beside the first one: "Foo-Regular.ttf" and "Foo.ttf" both lead
        // to "Foo-Bold.ttf". It goes in front of the chain, leaving the other files to follow in
        // their old order.
        std::vector<std::string> files = regular.files();
        if (!files.empty()) {
            std::string first = files[0];
            std::size_t dot = first.rfind(".ttf");
            if (dot != std::string::npos) {
                std::string cand = first.substr(0, dot);
                if (cand.ends_with("-Regular")) cand.resize(cand.size() - 8);
                files.insert(files.begin(), cand + "-Bold.ttf");
                // A font that lists fewer files than were asked for is turned down, so the bold
                // face is used only with its chain complete.
                if (auto made = Font::FromFiles(files, regular.name() + " Bold"); made && made->files().size() == files.size())
                    b = made;
            }
        }
        // A failed search is stored too, as a null pointer, so the files are not tried again on
        // each call; the regular face is returned for it.
        it = bolds.emplace(&regular, b).first;
    }
    return it->second ? *it->second : regular;
}

// ---- layout ----

namespace {

// Widths at layout scale: k multiplies sizes, fixed advances and character spacing alike.
struct Measurer {
    const ParsedRichText& p;
    const Font* font;
    float k;

    const Font& face(std::size_t i) const { return FaceFor(font, p.styleOf(i).bold); }
    // The advance of character i, with the kerning after `prev` (-1: line start).
    float advance(std::size_t i, long prev) const {
        const RichStyle& s = p.styleOf(i);
        char32_t cp = p.text[i];
        float size = s.size * k;
        float a;
        // A fixed advance replaces the font's own and leaves out kerning; character spacing is
        // still added.
        if (s.monospace > 0) {
            a = s.monospace * k;
        } else {
            const Font& f = face(i);
            a = cp == U'\t' ? f.GetAdvance(U' ', size) * 4 : f.GetAdvance(cp, size);
            if (prev >= 0) {
                const RichStyle& ps = p.styleOf(static_cast<std::size_t>(prev));
                // Kerning applies only between two characters of the same face and size, neither
                // of them with a fixed advance; a pair across a style change gets none.
                if (ps.monospace <= 0 && ps.bold == s.bold && ps.size == s.size)
                    a += f.GetKerning(p.text[static_cast<std::size_t>(prev)], cp, size);
            }
        }
        return a + s.characterSpacing * k;
    }
};

struct Building {
    std::vector<int> chars;  // character indices of the line (spaces included)
    float width = 0;
    int styleForEmpty = 0;   // style index of an empty line
};

}  // namespace

RichLayout LayoutRichText(const ParsedRichText& p, const RichLayoutOptions& o) {
    RichLayout out;
    const Font& regular = FaceFor(o.font, false);
    const float k = o.scale;
    Measurer m{p, o.font, k};
    const bool bounded = o.width >= 0;
    const float W = o.width;
    // Slack for rounding in the summed widths, so a word that fits the box exactly is not pushed
    // to the next line.
    constexpr float eps = 1e-3f;

    std::vector<Building> lines;
    // Each character becomes the prev of the next, so kerning is counted inside the range and also
    // against the character before it.
    auto widthOf = [&](const std::vector<int>& cs, std::size_t from, std::size_t to, long prev) {
        float w = 0;
        for (std::size_t i = from; i < to; ++i) {
            w += m.advance(static_cast<std::size_t>(cs[i]), prev);
            prev = cs[i];
        }
        return w;
    };

    const std::size_t n = p.text.size();
    std::size_t start = 0;
    // The test includes n itself, so empty text gives one empty line and a newline at the end
    // opens a last empty line.
    while (start <= n) {
        std::size_t nl = p.text.find(U'\n', start);
        std::size_t end = nl == std::u32string::npos ? n : nl;
        Building line;
        // The newline's own style comes first, then that of the paragraph's first character, then
        // that of the text's last one, and style 0 when there is no text.
        line.styleForEmpty = nl != std::u32string::npos ? p.style[nl] : (start < n ? p.style[start] : (n ? p.style[n - 1] : 0));
        auto lastChar = [&]() -> long { return line.chars.empty() ? -1 : line.chars.back(); };
        bool paragraphStart = true;
        std::size_t i = start;
        while (i < end) {
            // Spaces before the next word, then the word.
            std::size_t ws = i;
            while (i < end && p.text[i] == U' ') ++i;
            std::size_t wordStart = i;
            while (i < end && p.text[i] != U' ') ++i;
            std::vector<int> gap, word;
            for (std::size_t c = ws; c < wordStart; ++c) gap.push_back(static_cast<int>(c));
            for (std::size_t c = wordStart; c < i; ++c) word.push_back(static_cast<int>(c));
            if (!o.wrap || !bounded) {
                // The gap is measured and appended before the word is, because lastChar must then
                // return the final space for the word's kerning.
                float add = widthOf(gap, 0, gap.size(), lastChar());
                line.chars.insert(line.chars.end(), gap.begin(), gap.end());
                add += widthOf(word, 0, word.size(), lastChar());
                line.chars.insert(line.chars.end(), word.begin(), word.end());
                line.width += add;
                continue;
            }
            // Spaces that open a paragraph are kept (indents); after a wrap they go.
            bool keepGap = !line.chars.empty() || paragraphStart;
            float gapW = keepGap ? widthOf(gap, 0, gap.size(), lastChar()) : 0;
            long afterGap = keepGap && !gap.empty() ? gap.back() : lastChar();
            float wordW = widthOf(word, 0, word.size(), afterGap);
            // In a box of 100, a line at 60 with a gap of 10 and a word of 40 makes 110, so the
            // word moves down. A line without characters never wraps here, which avoids an empty
            // line ahead of an overlong word.
            if (!line.chars.empty() && !word.empty() && line.width + gapW + wordW > W + eps) {
                lines.push_back(std::move(line));
                line = Building{};
                line.styleForEmpty = p.style[wordStart];
                keepGap = false;
                gapW = 0;
                // Measured again as the first word of a line: the earlier figure may include
                // kerning with a character now on the line above.
                wordW = widthOf(word, 0, word.size(), -1);
            }
            paragraphStart = false;
            if (keepGap) {
                line.chars.insert(line.chars.end(), gap.begin(), gap.end());
                line.width += gapW;
            }
            if (word.empty()) continue;
            if (line.width + wordW > W + eps) {
                // Wider than the box even alone: broken between characters.
                out.wordsBroken = true;
                for (int c : word) {
                    float cw = m.advance(static_cast<std::size_t>(c), lastChar());
                    // The check for an empty line lets each line take at least one character, so
                    // the loop also gets through a box narrower than a single glyph.
                    if (!line.chars.empty() && line.width + cw > W + eps) {
                        lines.push_back(std::move(line));
                        line = Building{};
                        line.styleForEmpty = p.style[c];
                        cw = m.advance(static_cast<std::size_t>(c), -1);
                    }
                    line.chars.push_back(c);
                    line.width += cw;
                }
            } else {
                line.chars.insert(line.chars.end(), word.begin(), word.end());
                line.width += wordW;
            }
        }
        // Trailing spaces take no room.
        if (o.wrap && bounded)
            while (!line.chars.empty() && p.text[line.chars.back()] == U' ') line.chars.pop_back();
        // After trimming, line.width still counts the spaces removed; placement does not read it
        // and adds up the advances again.
        lines.push_back(std::move(line));
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    // Heights: the largest line size on each line.
    auto lineSizeOf = [&](const Building& b) {
        float s = 0;
        for (int c : b.chars) s = std::max(s, p.styleOf(static_cast<std::size_t>(c)).lineSize);
        // An empty line has no characters to measure, so its stored style gives it a height.
        if (b.chars.empty()) s = p.styles[b.styleForEmpty].lineSize;
        return s * k;
    };
    std::vector<float> sizes;
    for (auto& b : lines) sizes.push_back(lineSizeOf(b));

    const bool vBounded = o.height >= 0;
    std::size_t keep = lines.size();
    // Keeps only lines that fit whole. At a height of 100 with lines of 40, the third would reach
    // 120, so two stay; if even the first is too tall, none do.
    if ((o.truncate || o.ellipsis) && vBounded) {
        float h = 0;
        keep = 0;
        while (keep < lines.size()) {
            float lh = regular.lineHeight(sizes[keep]) * o.lineSpacing;
            if (h + lh > o.height + eps) break;
            h += lh;
            ++keep;
        }
    }
    // The ellipsis: drop characters from the end until it fits after them.
    auto shorten = [&](Building& b) {
        // Taken before anything is dropped: the ellipsis is measured and drawn in the style of the
        // line's original last character.
        int st = b.chars.empty() ? b.styleForEmpty : p.style[b.chars.back()];
        const RichStyle& s = p.styles[st];
        float ell = FaceFor(o.font, s.bold).GetAdvance(U'\u2026', s.size * k);
        auto recompute = [&] { b.width = widthOf(b.chars, 0, b.chars.size(), -1); };
        recompute();
        // Stops at an empty line, so in a very narrow box the ellipsis stands alone even if it is
        // wider than the box.
        while (!b.chars.empty() && bounded && b.width + ell > W + eps) {
            b.chars.pop_back();
            recompute();
        }
        while (!b.chars.empty() && p.text[b.chars.back()] == U' ') b.chars.pop_back();
        recompute();
        return std::pair<int, float>(st, ell);
    };
    // One entry per line, the style index and the width of its ellipsis; -1 marks a line without
    // one. The vectors for lines, sizes and ellipses share an index and must be cut together.
    std::vector<std::pair<int, float>> ellipses(lines.size(), {-1, 0});
    if (keep < lines.size()) {
        lines.resize(keep);
        sizes.resize(keep);
        ellipses.resize(keep);
        out.truncated = true;
        // The last kept line gets its ellipsis even when it has room to spare, as the sign that
        // lines below it were dropped.
        if (o.ellipsis && !lines.empty()) ellipses.back() = shorten(lines.back());
    }
    // Without wrapping each paragraph is one line and may run past the box, so lines are shortened
    // one by one; a line already given an ellipsis above is skipped.
    if (o.ellipsis && bounded && !o.wrap) {
        for (std::size_t li = 0; li < lines.size(); ++li) {
            if (ellipses[li].first >= 0 || lines[li].width <= W + eps) continue;
            ellipses[li] = shorten(lines[li]);
            out.truncated = true;
        }
    }

    // Placement.
    float top = 0, widest = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        Building& b = lines[li];
        RichLine rl;
        rl.firstGlyph = static_cast<int>(out.glyphs.size());
        rl.top = top;
        rl.height = regular.lineHeight(sizes[li]) * o.lineSpacing;
        // Line metrics come from the regular face even for bold text, so a bold word does not
        // shift the baseline.
        rl.baseline = top - regular.ascent(sizes[li]);
        float pen = 0;
        long prev = -1;
        for (int c : b.chars) {
            RichGlyph g;
            g.cp = p.text[c];
            g.character = c;
            g.style = p.style[c];
            g.line = static_cast<int>(li);
            float a = m.advance(static_cast<std::size_t>(c), prev);
            // Kerning moves the pen before the glyph; the rest is the glyph's own advance.
            float own = m.advance(static_cast<std::size_t>(c), -1);
            // With an own advance of 18 and kerning of -2, a is 16: the pen first steps back 2,
            // the glyph is put there, and the pen then moves on by 18.
            pen += a - own;
            g.x = pen;
            g.advance = own;
            g.size = p.styles[g.style].size * k;
            g.baseline = rl.baseline + p.styles[g.style].baselineOffset * k;
            pen += own;
            prev = c;
            out.glyphs.push_back(g);
        }
        // The glyph's character index stays at -1, since it matches nothing in the parsed text.
        if (ellipses[li].first >= 0) {
            RichGlyph g;
            g.cp = U'\u2026';
            g.style = ellipses[li].first;
            g.line = static_cast<int>(li);
            g.x = pen;
            g.advance = ellipses[li].second;
            g.size = p.styles[g.style].size * k;
            g.baseline = rl.baseline + p.styles[g.style].baselineOffset * k;
            pen += g.advance;
            out.glyphs.push_back(g);
        }
        // Trailing spaces (unwrapped text) are not part of the width that is aligned.
        float w = pen;
        // Walks back from the line's end, and each space found pulls the width in to where that
        // space starts. An ellipsis at the end stops it at once.
        for (int gi = static_cast<int>(out.glyphs.size()) - 1; gi >= rl.firstGlyph && out.glyphs[gi].cp == U' '; --gi)
            w = out.glyphs[gi].x;
        rl.width = w;
        rl.glyphCount = static_cast<int>(out.glyphs.size()) - rl.firstGlyph;
        widest = std::max(widest, w);
        top -= rl.height;
        out.lines.push_back(rl);
    }
    out.size = {widest, -top};

    // Alignment in the box (in the text's own extent when unbounded).
    const int col = static_cast<int>(o.alignment) % 3, row = static_cast<int>(o.alignment) / 3;
    const float boxW = bounded ? W : widest;
    const float boxH = vBounded ? o.height : out.size.y;
    // Negative is down. Text 60 high in a box of 100 moves by -20 in the middle row and by -40 in
    // the bottom row; text taller than the box moves up past its top instead.
    const float dy = row == 0 ? 0 : row == 1 ? -(boxH - out.size.y) * 0.5f : -(boxH - out.size.y);
    // Until now glyph x counted from the line's own left edge and baselines from the text's top;
    // this pass moves lines and glyphs together into box coordinates.
    for (RichLine& l : out.lines) {
        l.x = col == 0 ? 0 : col == 1 ? (boxW - l.width) * 0.5f : boxW - l.width;
        l.top += dy;
        l.baseline += dy;
        for (int i = 0; i < l.glyphCount; ++i) {
            RichGlyph& g = out.glyphs[l.firstGlyph + i];
            g.x += l.x;
            g.baseline += dy;
        }
    }
    return out;
}

}  // namespace engine::ui
