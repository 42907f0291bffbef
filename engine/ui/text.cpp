#include "engine/ui/text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/strings.hpp"
#include "engine/render/font.hpp"

namespace engine::ui {

namespace TextMetrics {
namespace {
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
        if (prev) w += Kerning(font, prev, c, fontSize);
        w += Advance(font, c, fontSize);
        prev = c;
    }
    return w;
}
}  // namespace TextMetrics

namespace {
bool looksLikeTag(std::string_view inner) {
    if (inner.empty()) return false;
    std::size_t i = inner[0] == '/' ? 1 : 0;
    if (i >= inner.size()) return inner[0] == '/';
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
}
void TextBase::OnDisable() {
    Graphic::OnDisable();
    element_.leave(this);
}
TextBase::~TextBase() { element_.leave(this); }

std::string TextBase::measuredText() const { return settings().markup ? StripTagsForLayout(text) : text; }

TextLayout TextBase::layoutAt(const std::u32string& all, float size, float width, float height,
                              const Settings& s) const {
    const Font* f = font.get();
    TextLayout out;
    out.fontSize = size;
    out.lineHeight = TextMetrics::LineHeight(f, size) * lineSpacing;
    bool bounded = width >= 0;
    bool brokeWord = false;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t nl = all.find(U'\n', start);
        std::u32string_view para(all.data() + start, (nl == std::u32string::npos ? all.size() : nl) - start);
        if (!s.wrap || !bounded) {
            out.lines.emplace_back(para);
        } else {
            // Greedy breaking at spaces; a word wider than the box breaks between characters.
            std::u32string line;
            float lineW = 0;
            std::size_t i = 0;
            bool any = false;
            while (i < para.size()) {
                std::size_t j = i;
                while (j < para.size() && para[j] != U' ') ++j;
                std::u32string_view word = para.substr(i, j - i);
                float wordW = TextMetrics::LineWidth(f, word, size);
                float spaceW = line.empty() ? 0 : TextMetrics::Advance(f, U' ', size);
                if (!line.empty() && lineW + spaceW + wordW > width + 1e-3f) {
                    out.lines.push_back(line);
                    line.clear();
                    lineW = 0;
                    spaceW = 0;
                }
                if (line.empty() && wordW > width + 1e-3f) {
                    brokeWord = true;
                    for (char32_t c : word) {
                        float cw = TextMetrics::Advance(f, c, size);
                        if (!line.empty() && lineW + cw > width + 1e-3f) {
                            out.lines.push_back(line);
                            line.clear();
                            lineW = 0;
                        }
                        line += c;
                        lineW += cw;
                    }
                } else {
                    if (!line.empty()) line += U' ';
                    line.append(word);
                    lineW += spaceW + wordW;
                }
                any = true;
                i = j;
                while (i < para.size() && para[i] == U' ') ++i;
            }
            if (!line.empty() || !any) out.lines.push_back(line);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    bool vBounded = height >= 0;
    if ((s.truncate || s.ellipsis) && vBounded) {
        std::size_t fit = static_cast<std::size_t>(std::floor((height + 1e-3f) / std::max(out.lineHeight, 1e-6f)));
        if (fit < out.lines.size()) {
            out.lines.resize(fit);
            out.truncated = true;
            if (s.ellipsis && !out.lines.empty()) {
                std::u32string& last = out.lines.back();
                float ell = TextMetrics::Advance(f, U'\u2026', size);
                while (!last.empty() && bounded && TextMetrics::LineWidth(f, last, size) + ell > width + 1e-3f)
                    last.pop_back();
                while (!last.empty() && last.back() == U' ') last.pop_back();
                last += U'\u2026';
            }
        }
    }
    if (s.ellipsis && bounded && !s.wrap) {
        // A single-line box: lines wider than the box end in an ellipsis.
        float ell = TextMetrics::Advance(f, U'\u2026', size);
        for (auto& l : out.lines) {
            if (TextMetrics::LineWidth(f, l, size) <= width + 1e-3f) continue;
            while (!l.empty() && TextMetrics::LineWidth(f, l, size) + ell > width + 1e-3f) l.pop_back();
            l += U'\u2026';
            out.truncated = true;
        }
    }
    float w = 0;
    for (auto& l : out.lines) w = std::max(w, TextMetrics::LineWidth(f, l, size));
    out.size = {w, out.lineHeight * static_cast<float>(out.lines.size())};
    out.wordsBroken = brokeWord;
    return out;
}

TextLayout TextBase::LayoutIn(float width, float height) const {
    Settings s = settings();
    std::u32string all = Str::Decode(measuredText());
    if (!s.autoSize || width < 0 || height < 0) return layoutAt(all, fontSize, width, height, s);
    // The largest size whose lines fit the box without dropping or breaking anything.
    Settings probe = s;
    probe.truncate = probe.ellipsis = false;
    auto fits = [&](float size) {
        TextLayout l = layoutAt(all, size, width, height, probe);
        return l.size.y <= height + 1e-3f && !l.wordsBroken && l.size.x <= width + 1e-3f;
    };
    float lo = std::min(s.minSize, s.maxSize), hi = std::max(s.minSize, s.maxSize);
    float best = lo;
    if (s.wholeSizes) {
        int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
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
        for (int i = 0; i < 20 && b - a > 0.01f; ++i) {
            float mid = (a + b) * 0.5f;
            if (fits(mid)) a = mid;
            else b = mid;
        }
        best = std::floor(a * 100.0f) / 100.0f;
        if (best < lo) best = lo;
    }
    return layoutAt(all, best, width, height, s);
}

TextLayout TextBase::Layout() const {
    auto* rt = rectTransform();
    if (!rt) return LayoutIn(-1, -1);
    Rect r = rt->rect();
    return LayoutIn(r.width, r.height);
}

float TextBase::preferredWidth() const {
    Settings s = settings();
    s.autoSize = s.truncate = s.ellipsis = false;
    s.wrap = false;
    return layoutAt(Str::Decode(measuredText()), fontSize, -1, -1, s).size.x;
}

Vector2 TextBase::GetPreferredValues(float width) const {
    Settings s = settings();
    s.autoSize = s.truncate = s.ellipsis = false;
    return layoutAt(Str::Decode(measuredText()), fontSize, width, -1, s).size;
}

float TextBase::preferredHeight() const {
    auto* rt = rectTransform();
    float w = rt ? rt->rect().width : -1;
    return GetPreferredValues(settings().wrap ? w : -1).y;
}

TextBase::Settings Text::settings() const {
    Settings s;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.autoSize = resizeTextForBestFit;
    s.minSize = static_cast<float>(resizeTextMinSize);
    s.maxSize = static_cast<float>(resizeTextMaxSize);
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
