#pragma once
// 3-D text: a line or block of text drawn in the world from a font's glyph atlas.
#include <memory>
#include <string>

#include "engine/render/font.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_anchor.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Renderer {
public:
    TextMesh();
    TextMesh(const TextMesh& o);

    const std::string& text() const { return text_; }
    void setText(std::string t);
    std::shared_ptr<Font> font() const { return font_; }
    void setFont(std::shared_ptr<Font> f);
    // Size of an em in font units; 0 takes the default of 13.
    float fontSize = 13.0f;
    // World size of one font unit, times 0.1 (a character size of 1 and font size 10 give ems of one unit).
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    Color color = Color::white();
    // Wrapping at `wrapWidth` (world units along the text's x); off by default.
    bool enableWordWrapping = false;
    float wrapWidth = 0;
    // Drawn over the scene once its figures are drawn, so that none of them hides it (and
    // beneath the camera's own interface): a label to be read wherever it stands.
    bool overScene = false;

    // Size the current text takes, in world units before the object's scale.
    Vector2 textSize() const;
    // The laid-out lines (after wrapping).
    std::vector<std::u32string> lines() const;

    Bounds bounds() const override;
    void Gather(render::DrawSink& sink) override;
    // The glyph quads of the current text (rebuilt when something changed).
    const Mesh& mesh();

private:
    float unit() const { return characterSize * 0.1f; }
    float size() const { return fontSize > 0 ? fontSize : 13.0f; }
    void rebuild();
    std::string text_;
    std::shared_ptr<Font> font_;
    std::shared_ptr<Mesh> mesh_;
    struct Key {
        std::string text;
        float fontSize, characterSize, lineSpacing, wrapWidth;
        TextAnchor anchor;
        TextAlignment alignment;
        Color color;
        bool wrap;
        std::uint64_t atlasVersion;
        const Font* font;
        bool operator==(const Key&) const = default;
    };
    Key built_{};
    bool hasBuilt_ = false;
};

}  // namespace engine
