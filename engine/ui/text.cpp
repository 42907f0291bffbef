/*
 * Turns a string with optional markup into lines and placed glyphs, and keeps the results until an
 * input changes. Parse produces the styled text, layoutFitted chooses a font size, and layoutAt
 * lays the text out at that size. The cached results are compared by a LayoutKey that holds the
 * parse generation, the box and the settings, so callers simply ask again and get a stored or a
 * fresh answer. Text and RichText differ in the settings they supply. The utilities at the end go
 * the other way, from a point to a character and its link.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/strings.hpp"
#include "engine/render/font.hpp"

namespace engine::ui {

namespace TextMetrics {
namespace {
// A null font means the default one, loaded at first use. The static pointer keeps it alive, so
// the returned reference stays valid.
const Font& use(const Font* font) {
    if (font) return *font;
    static std::shared_ptr<Font> fallback = Font::Default();
    return *fallback;
}
}  // namespace

float Advance(const Font* font, char32_t cp, float fontSize) { return use(font).GetAdvance(cp, fontSize); }
float Kerning(const Font* font, char32_t left, char32_t right, float fontSize) {
    return use(font).GetKerning(left, right, fontSize);
}
float LineHeight(const Font* font, float fontSize) { return use(font).lineHeight(fontSize); }

float LineWidth(const Font* font, std::u32string_view line, float fontSize) {
    float w = 0;
    char32_t prev = 0;
    for (char32_t c : line) {
        // Kerning belongs to a pair, so the first character has none. Advances of 10 and 10 with a
        // kerning of -1 give 19.
        if (prev) w += Kerning(font, prev, c, fontSize);
        w += Advance(font, c, fontSize);
        prev = c;
    }
    return w;
}
}  // namespace TextMetrics

namespace {
// Tells markup from a plain less-than sign by the first character, after an optional slash. "b",
// "/b", "#ff0000" and a lone "/" pass, while " 2 " does not.
bool looksLikeTag(std::string_view inner) {
    if (inner.empty()) return false;
    std::size_t i = inner[0] == '/' ? 1 : 0;
    if (i >= inner.size()) return inner[0] == '/';
    // isalpha is undefined for negative values, which the bytes of non-ASCII text can be where
    // char is signed.
    unsigned char c = static_cast<unsigned char>(inner[i]);
    return std::isalpha(c) || c == '#';
}
}  // namespace

std::string StripTagsForLayout(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view inner = text.substr(i + 1, close - i - 1);
                // A second "<" inside means the first was not a tag. In "<b <i>x" the first sign
                // is kept as text and the scan goes on to remove "<i>", giving "<b x".
                if (looksLikeTag(inner) && inner.find('<') == std::string_view::npos) {
                    if (Str::EqualsIgnoreCase(inner, "br")) out += '\n';
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

void TextBase::OnEnable() {
    Graphic::OnEnable();
    element_.enter(gameObject(), this);
    transform()->MarkBranchChanged();
}
void TextBase::OnDisable() {
    Graphic::OnDisable();
    element_.leave(this);
    transform()->MarkBranchChanged();
}
// Covers a component destroyed without being disabled first. After OnDisable this is a second call
// to leave.
TextBase::~TextBase() { element_.leave(this); }

// Compares and records in one go, so a change is reported once. A second caller asking about the
// same change would get false.
bool TextBase::layoutInputsChanged() {
    Settings s = settings();
    if (text == seen_.text && font.get() == seen_.font && fontSize == seen_.fontSize &&
        lineSpacing == seen_.lineSpacing && s == seen_.settings)
        return false;
    seen_.text = text;
    seen_.font = font.get();
    seen_.fontSize = fontSize;
    seen_.lineSpacing = lineSpacing;
    seen_.settings = s;
    return true;
}

std::string TextBase::measuredText() const { return settings().markup ? StripRichTextTags(text) : text; }

TextBase::LayoutKey TextBase::layoutKey(float width, float height) const {
    // Must come first: it brings parseGen_ up to date for the key, and parse_ for the callers that
    // read it directly afterwards.
    Parse();
    return LayoutKey{parseGen_, font.get(), lineSpacing, width, height, 0, 0, alignment, settings()};
}

// Returns a reference to the stored parse, which the next call with changed inputs overwrites.
const ParsedRichText& TextBase::Parse() const {
    const bool markup = settings().markup;
    if (parsed_ && text == parseKey_.text && fontSize == parseKey_.fontSize && color == parseKey_.color &&
        markup == parseKey_.markup)
        return parse_;
    RichStyle base;
    base.color = color;
    base.size = base.lineSize = std::max(fontSize, 0.0f);
    // The cache is marked invalid while it is rebuilt, so an exception from the parser cannot
    // leave a stale result that looks current. The layout caches below do the same.
    parsed_ = false;
    parse_ = ParseRichText(text, base, markup);
    parseKey_.text = text;
    parseKey_.fontSize = fontSize;
    parseKey_.color = color;
    parseKey_.markup = markup;
    // A new generation makes the layout keys built from the old parse stop matching.
    ++parseGen_;
    parsed_ = true;
    return parse_;
}

RichLayoutOptions TextBase::layoutOptions(float size, float width, float height, const Settings& s) const {
    RichLayoutOptions o;
    o.font = font.get();
    o.width = width;
    o.height = height;
    o.wrap = s.wrap;
    o.truncate = s.truncate;
    o.ellipsis = s.ellipsis;
    o.lineSpacing = lineSpacing;
    // The parsed text carries sizes based on fontSize, so fitting scales them together: 20 chosen
    // for a font size of 40 gives 0.5. A font size of zero gives scale 0 instead of a division by
    // zero.
    o.scale = fontSize > 0 ? size / fontSize : 0;
    o.alignment = alignment;
    return o;
}

TextLayout TextBase::layoutAt(const ParsedRichText& parsed, float size, float width, float height,
                              const Settings& s, RichLayout* glyphs) const {
    RichLayout rl = LayoutRichText(parsed, layoutOptions(size, width, height, s));
    TextLayout out;
    out.fontSize = size;
    out.lineHeight = TextMetrics::LineHeight(font.get(), size) * lineSpacing;
    out.lines = rl.lineTexts();
    out.size = rl.size;
    out.truncated = rl.truncated;
    out.wordsBroken = rl.wordsBroken;
    // Moved out last, because the fields above are still read from rl.
    if (glyphs) *glyphs = std::move(rl);
    return out;
}

TextLayout TextBase::layoutFitted(float width, float height, RichLayout* glyphs) const {
    Settings s = settings();
    const ParsedRichText& all = Parse();
    // A negative side means there is no box to fit, so the text keeps its own size.
    if (!s.autoSize || width < 0 || height < 0) return layoutAt(all, fontSize, width, height, s, glyphs);
    // The largest size whose lines fit the box without dropping or breaking anything.
    Settings probe = s;
    // With truncation on, the dropped lines would make an oversized text look as if it fitted.
    probe.truncate = probe.ellipsis = false;
    auto fits = [&](float size) {
        TextLayout l = layoutAt(all, size, width, height, probe, nullptr);
        return l.size.y <= height + 1e-3f && !l.wordsBroken && l.size.x <= width + 1e-3f;
    };
    float lo = std::min(s.minSize, s.maxSize), hi = std::max(s.minSize, s.maxSize);
    float best = lo;
    if (s.wholeSizes) {
        int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
        // The result if no size fits. The search relies on smaller sizes fitting wherever a larger
        // one does: between 10 and 40 it tries 25 first, then 33 if that fits or 17 if not.
        best = static_cast<float>(a);
        while (a <= b) {
            int mid = (a + b) / 2;
            if (fits(static_cast<float>(mid))) {
                best = static_cast<float>(mid);
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
    } else if (fits(hi)) {
        best = hi;
    } else {
        float a = lo, b = hi;
        // Halves the range until it is within 0.01, with a at the largest size known to fit, or at
        // the minimum.
        for (int i = 0; i < 20 && b - a > 0.01f; ++i) {
            float mid = (a + b) * 0.5f;
            if (fits(mid)) a = mid;
            else b = mid;
        }
        // Rounding down keeps the size from passing the one that fitted, so 17.349 becomes 17.34.
        // That can fall just under the minimum, hence the check after it.
        best = std::floor(a * 100.0f) / 100.0f;
        if (best < lo) best = lo;
    }
    return layoutAt(all, best, width, height, s, glyphs);
}

TextLayout TextBase::LayoutIn(float width, float height) const {
    LayoutKey k = layoutKey(width, height);
    if (boxed_ && k == boxKey_) return box_;
    boxed_ = false;
    box_ = layoutFitted(width, height, nullptr);
    boxKey_ = k;
    boxed_ = true;
    return box_;
}

TextLayout TextBase::Layout() const {
    auto* rt = rectTransform();
    if (!rt) return LayoutIn(-1, -1);
    Rect r = rt->rect();
    return LayoutIn(r.width, r.height);
}

// The reference points into the cache and its contents change at the next rebuild, so a caller
// that keeps glyphs for longer needs a copy.
const RichLayout& TextBase::GlyphLayout() const {
    auto* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{0, 0, -1, -1};
    LayoutKey k = layoutKey(r.width, r.height);
    k.x = r.x;  // the box's corner places the glyphs too
    k.y = r.y;
    if (laid_ && k == glyphsKey_) return glyphs_;
    laid_ = false;
    RichLayout& out = glyphs_;
    out = RichLayout{};
    layoutFitted(r.width, r.height, &out);
    // From the box's top-left corner to the rectangle's pivot.
    float left = rt ? r.x : 0, top = rt ? r.y + r.height : 0;
    // A rectangle of 100 by 40 with a centred pivot starts at -50, -20, so glyphs move by -50
    // across and 20 up. This runs on a fresh layout, so the shift is applied once.
    for (RichGlyph& g : out.glyphs) {
        g.x += left;
        g.baseline += top;
    }
    for (RichLine& l : out.lines) {
        l.x += left;
        l.top += top;
        l.baseline += top;
    }
    glyphsKey_ = k;
    laid_ = true;
    return out;
}

float TextBase::preferredWidth() const {
    LayoutKey k = layoutKey(-1, -1);
    if (widthKnown_ && k == widthKey_) return preferredWidth_;
    // The changes go into a copy used for measuring. The key keeps the real settings, or it would
    // not match at the next call.
    Settings s = k.settings;
    s.autoSize = s.truncate = s.ellipsis = false;
    s.wrap = false;
    preferredWidth_ = layoutAt(parse_, fontSize, -1, -1, s, nullptr).size.x;
    widthKey_ = k;
    widthKnown_ = true;
    return preferredWidth_;
}

Vector2 TextBase::GetPreferredValues(float width) const {
    LayoutKey k = layoutKey(width, -1);
    // preferredCount_ keeps the search away from slots not yet filled.
    for (int i = 0; i < preferredCount_; ++i)
        if (preferred_[i].key == k) return preferred_[i].size;
    Settings s = k.settings;
    s.autoSize = s.truncate = s.ellipsis = false;
    Vector2 size = layoutAt(parse_, fontSize, width, -1, s, nullptr).size;
    // Two sizes are kept: a pass asks at the old width and then at the new one.
    preferred_[preferredNext_] = {k, size};
    // The slots are used in turn, so the older entry is replaced.
    preferredNext_ = (preferredNext_ + 1) % 2;
    preferredCount_ = std::min(preferredCount_ + 1, 2);
    return size;
}

float TextBase::preferredHeight() const {
    auto* rt = rectTransform();
    float w = rt ? rt->rect().width : -1;
    // Without wrapping the box width has no effect on the height, so -1 is asked for and a resize
    // still finds the stored size.
    return GetPreferredValues(settings().wrap ? w : -1).y;
}

TextBase::Settings Text::settings() const {
    Settings s;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.autoSize = resizeTextForBestFit;
    s.minSize = static_cast<float>(resizeTextMinSize);
    s.maxSize = static_cast<float>(resizeTextMaxSize);
    // Selects the whole-number search in layoutFitted.
    s.wholeSizes = true;
    s.markup = supportRichText;
    return s;
}

TextBase::Settings RichText::settings() const {
    Settings s;
    s.wrap = enableWordWrapping;
    s.truncate = overflowMode == TextOverflowModes::Truncate;
    s.ellipsis = overflowMode == TextOverflowModes::Ellipsis;
    s.autoSize = enableAutoSizing;
    s.minSize = fontSizeMin;
    s.maxSize = fontSizeMax;
    s.wholeSizes = false;
    s.markup = richText;
    return s;
}

}  // namespace engine::ui

namespace engine::ui::TextUtilities {

// Takes a point in the text rectangle's local space and returns the glyph's character index, which
// styleOf takes, not its place in the glyph list. Returns -1 when nothing is hit.
int FindCharacterAt(const TextBase& text, Vector2 p) {
    const RichLayout& l = text.GlyphLayout();
    for (const RichLine& line : l.lines) {
        // Lines extend downwards from top: one with top 20 and height 12 covers 20 to 8. On a
        // shared edge the earlier line wins, as the earlier glyph does below.
        if (p.y > line.top || p.y < line.top - line.height) continue;
        for (int i = 0; i < line.glyphCount; ++i) {
            const RichGlyph& g = l.glyphs[line.firstGlyph + i];
            if (p.x >= g.x && p.x <= g.x + g.advance) return g.character;
        }
    }
    return -1;
}

int FindIntersectingLink(const TextBase& text, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(text.rectTransform(), screenPoint, camera, local))
        return -1;
    int c = FindCharacterAt(text, local);
    if (c < 0) return -1;
    // The parse is the one the glyphs were laid out from, so the index fits it. The link is
    // negative where the character has none, which LinkIdAt checks before indexing.
    return text.Parse().styleOf(static_cast<std::size_t>(c)).link;
}

std::string LinkIdAt(const TextBase& text, Vector2 screenPoint, const Camera* camera) {
    int i = FindIntersectingLink(text, screenPoint, camera);
    if (i < 0) return {};
    return text.Parse().links[static_cast<std::size_t>(i)].id;
}

}  // namespace engine::ui::TextUtilities
