#pragma once
// Texts of the interface, in two kinds: the plain text (wrap or overflow, truncation,
// best fit between whole sizes) and the rich text (markup on, word wrapping switch,
// ellipsis overflow, auto-size between a minimum and a maximum). Both lay out with the
// same engine, headless: lines are broken at spaces (a word wider than the box is broken
// between characters), and the layout reports the font size it used, its lines and the
// size they take. Sizes are in the canvas's units.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/component_index.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine {
class Font;
}

namespace engine::ui {

// The metrics text layout reads: a code point's advance, the kerning of a pair and the
// height of a line, at a font size, from the renderer's font (null: the default font).
namespace TextMetrics {
float Advance(const Font* font, char32_t cp, float fontSize);
float Kerning(const Font* font, char32_t left, char32_t right, float fontSize);
float LineHeight(const Font* font, float fontSize);
// Width of one line (no line breaks inside).
float LineWidth(const Font* font, std::u32string_view line, float fontSize);
}  // namespace TextMetrics

// The markup tags dropped for measuring ("<b>", "</color>", "<size=120%>"; "<br>" is a line break).
std::string StripTagsForLayout(std::string_view text);

struct TextLayout {
    float fontSize = 0;              // the size used (after best fit or auto-size)
    std::vector<std::u32string> lines;
    Vector2 size{0, 0};              // widest line, and the height of all lines
    float lineHeight = 0;
    bool truncated = false;          // lines were dropped (or shortened by an ellipsis)
    bool wordsBroken = false;        // a word wider than the box was broken between characters
};

class TextBase : public Graphic, public ILayoutElement {
public:
    std::string text;
    std::shared_ptr<Font> font;      // null: the default font
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;

    // The layout in the current rectangle.
    TextLayout Layout() const;
    // The layout in a box of the given size (a negative size: unbounded).
    TextLayout LayoutIn(float width, float height) const;
    float resolvedFontSize() const { return Layout().fontSize; }
    // The text's natural size: the widest line unwrapped, and the height of the lines
    // wrapped at the current width (at the set font size).
    float preferredWidth() const;
    float preferredHeight() const;
    // Width and height the text takes when wrapped at `width` (unbounded when negative).
    Vector2 GetPreferredValues(float width) const;
    // What is measured: the text without markup tags for the rich kind.
    std::string measuredText() const;
    // The text read into styled characters (plain when markup is off), from the text's
    // colour and size.
    const ParsedRichText& Parse() const;
    // The placed glyphs in the current rectangle, in its local units (relative to the
    // pivot, y up), at the size the layout resolved. Drawing and link look-up use it.
    const RichLayout& GlyphLayout() const;

    void OnEnable() override;
    void OnDisable() override;
    ~TextBase() override;

    float layoutMinSize(int) const override { return 0; }
    float layoutPreferredSize(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }
    float layoutFlexibleSize(int) const override { return -1; }
    bool layoutInputsChanged() override;

    struct Settings {
        bool wrap = true;
        bool truncate = false;       // lines below the box are dropped
        bool ellipsis = false;       // ... and the last kept line ends in "…"
        bool autoSize = false;
        float minSize = 10, maxSize = 40;
        bool wholeSizes = true;
        bool markup = false;
        bool operator==(const Settings&) const = default;
    };
    virtual Settings settings() const = 0;

private:
    IndexEntry<ILayoutElement> element_;
    // The last parse, and the last layouts and sizes made from it, each kept with what it
    // was made from: layout, drawing and look-ups ask for them many times a frame, and they
    // are made again only when one of their inputs changed. `parseGen_` names the parse
    // that the others were made from.
    struct ParseKey {
        std::string text;
        float fontSize = 0;
        Color color{};
        bool markup = false;
    };
    struct LayoutKey {
        std::uint64_t parse = 0;
        const Font* font = nullptr;
        float lineSpacing = 0, width = 0, height = 0, x = 0, y = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Settings settings{};
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey layoutKey(float width, float height) const;
    mutable bool parsed_ = false;
    mutable ParseKey parseKey_;
    mutable std::uint64_t parseGen_ = 0;
    mutable ParsedRichText parse_;
    mutable bool laid_ = false;
    mutable LayoutKey glyphsKey_;
    mutable RichLayout glyphs_;
    mutable bool boxed_ = false;
    mutable LayoutKey boxKey_;
    mutable TextLayout box_;
    mutable bool widthKnown_ = false;
    mutable LayoutKey widthKey_;
    mutable float preferredWidth_ = 0;
    struct Preferred {
        LayoutKey key;
        Vector2 size;
    };
    mutable Preferred preferred_[2];
    mutable int preferredCount_ = 0, preferredNext_ = 0;
    // The inputs of the layout as last seen by layoutInputsChanged.
    struct Seen {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0;
        Settings settings{};
    } seen_;

    RichLayoutOptions layoutOptions(float size, float width, float height, const Settings& s) const;
    TextLayout layoutAt(const ParsedRichText& parsed, float size, float width, float height, const Settings& s,
                        RichLayout* glyphs) const;
    TextLayout layoutFitted(float width, float height, RichLayout* glyphs) const;
};

// Look-ups in laid-out texts.
namespace TextUtilities {
// The index of the link (into the text's Parse().links) whose characters are under the
// screen point, or -1. `camera` is the canvas's event camera (null for a screen overlay).
int FindIntersectingLink(const TextBase& text, Vector2 screenPoint, const Camera* camera);
// The id of that link, or "".
std::string LinkIdAt(const TextBase& text, Vector2 screenPoint, const Camera* camera);
// The index of the character under a point in the text's local units, or -1.
int FindCharacterAt(const TextBase& text, Vector2 localPoint);
}  // namespace TextUtilities

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// The plain kind.
class Text : public TextBase {
public:
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

protected:
    Settings settings() const override;
};

enum class TextOverflowModes { Overflow, Ellipsis, Truncate };

// The rich kind.
class RichText : public TextBase {
public:
    RichText() { fontSize = 36; }
    bool richText = true;
    bool enableWordWrapping = true;
    TextOverflowModes overflowMode = TextOverflowModes::Overflow;
    bool enableAutoSizing = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;

protected:
    Settings settings() const override;
};

// Beside a text: its glyphs drawn first in `effectColor` at the four diagonal offsets of
// `effectDistance` (in the text's units), a rim that keeps it readable on a light and on a dark
// background alike.
class Outline : public Component {
public:
    static constexpr bool kOnePerObject = true;
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};

    void OnEnable() override { index_.enter(gameObject(), this); }
    void OnDisable() override { index_.leave(this); }
    ~Outline() override { index_.leave(this); }

private:
    IndexEntry<Outline> index_;
};

}  // namespace engine::ui
