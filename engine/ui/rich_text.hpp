#pragma once
// Rich-text markup: parsing into styled characters, stripping, and layout into placed
// glyphs with the font's metrics (headless: no atlas is touched).
//
// Tags (names in any case, values bare or in quotes):
//   <b> <i> <u> <s>                    bold (the font's bold face), italic (slanted), under-, strike-line
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name>   text colour; </color> goes back
//   <alpha=#80>                        alpha of what follows (until the next alpha tag)
//   <size=24|120%|+4|-4|1.5em>          font size; </size> goes back
//   <sup> <sub>                        superscript, subscript
//   <mspace=0.6em|12>                  every character takes the same advance
//   <cspace=0.1em|2>                   extra space after every character
//   <link="id">…</link>                a link; its characters can be found under a point
//   <br>                               line break
//   <noparse>…</noparse>               tags inside are text
// Some tags of other layouts (align, font, indent, line-height, nobr, voffset, …) are
// accepted and have no effect. Anything else in angle brackets is text, as written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/render/text_anchor.hpp"

namespace engine {
class Font;
}

namespace engine::ui {

enum class ScriptPosition : std::uint8_t { Normal, Super, Sub };

struct RichStyle {
    bool bold = false, italic = false, underline = false, strikethrough = false;
    Color color = Color::white();
    float size = 36;           // the drawn size (a superscript's is smaller)
    float lineSize = 36;       // the size the line's height is measured at
    float baselineOffset = 0;  // raised (+) or lowered (-) from the baseline, in units
    ScriptPosition script = ScriptPosition::Normal;
    float monospace = 0;       // fixed advance (0: the font's advances)
    float characterSpacing = 0;
    int link = -1;             // index into the parse's links

    bool operator==(const RichStyle&) const = default;
};

struct RichTextLink {
    std::string id;
    std::string text;          // the link's visible text
    int firstCharacter = 0;    // into ParsedRichText::text
    int characterCount = 0;
};

struct ParsedRichText {
    std::u32string text;               // the visible characters; '\n' breaks a line
    std::vector<std::uint16_t> style;  // a style index per character
    std::vector<RichStyle> styles;
    std::vector<RichTextLink> links;

    const RichStyle& styleOf(std::size_t i) const { return styles[style[i]]; }
};

// The markup read into characters, starting from `base` (its colour and size). With
// `markup` off the whole text is plain.
ParsedRichText ParseRichText(std::string_view text, const RichStyle& base, bool markup = true);

// The text without its tags: what a reader sees (<br> becomes a line break).
std::string StripRichTextTags(std::string_view text);

// A colour by name ("red", "lightblue", …) or by hex ("#FF8000", "#F80", "#FF800080").
bool ParseRichTextColor(std::string_view value, Color& out);

struct RichLayoutOptions {
    const Font* font = nullptr;  // null: the default font
    float width = -1, height = -1;  // the box; negative: unbounded
    bool wrap = true;
    bool truncate = false;       // lines below the box are dropped
    bool ellipsis = false;       // ... and the last kept line ends in "…"
    float lineSpacing = 1;
    float scale = 1;             // every size times this (auto-sizing)
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct RichGlyph {
    char32_t cp = 0;
    int character = -1;          // into ParsedRichText::text; -1 for an added ellipsis
    int style = 0;
    int line = 0;
    float x = 0;                 // pen position, from the box's left edge
    float baseline = 0;          // from the box's top edge (down is negative)
    float advance = 0;
    float size = 0;              // the drawn size (scale applied)
};

struct RichLine {
    int firstGlyph = 0, glyphCount = 0;
    float width = 0;             // without trailing spaces
    float top = 0;               // from the box's top (0 or negative)
    float height = 0;
    float baseline = 0;
    float x = 0;                 // where alignment puts the line's left edge
};

struct RichLayout {
    std::vector<RichGlyph> glyphs;
    std::vector<RichLine> lines;
    Vector2 size{0, 0};          // the widest line, and the height of all lines
    bool truncated = false;
    bool wordsBroken = false;
    // The lines as text (an ellipsis included).
    std::vector<std::u32string> lineTexts() const;
};

// Lays the parse out in the box: greedy breaking at spaces (a word wider than the box
// breaks between characters), then truncation or ellipsis, then alignment of the lines
// in the box (in the widest line when the box is unbounded). Glyph positions are from the
// box's top-left corner, y up.
RichLayout LayoutRichText(const ParsedRichText& parsed, const RichLayoutOptions& options);

// The face a style draws with: the font itself, or its bold companion (same chain with the
// bold file in front) when one is found.
Font& FaceFor(const Font* font, bool bold);

}  // namespace engine::ui
