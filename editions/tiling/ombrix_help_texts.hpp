#pragma once
// The tiling edition's help texts, read from the text resource "Texts/OmbrixHelp": a title
// line "# ..." and one section "## <name>" per help page, in page order. At start (in the
// edition's scene only) the whole text, the title and the page texts go into the texts set
// here; without the resource they keep what the scene wrote in them.
//
// The format, line by line ("\r" removed first, lines split at "\n"), tested in this order:
// "## " starts a section named by the rest of the line, trimmed; "# " gives the title (a
// later one replaces it); any other line belongs to the current section and to the whole
// text. A section's text is its lines joined, trimmed. The whole text is every line but the
// title, each heading replaced by an empty line and the section's name, trimmed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class RichText;
}

namespace museum {

class OmbrixHelpTexts : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Texts/OmbrixHelp";

    engine::Ref<engine::ui::RichText> helpText;              // gets the whole text
    engine::Ref<engine::ui::RichText> titleText;             // gets the title
    std::vector<engine::Ref<engine::ui::RichText>> pageTexts;  // one per page, in page order

    struct Parsed {
        std::string title;
        std::vector<std::string> names;
        std::vector<std::string> sections;
        std::string whole;
    };
    // The text read by the rules above.
    static Parsed Parse(std::string_view text);

    // Empty outputs and false when the resource is missing.
    static bool TryLoad(std::string& title, std::vector<std::string>& names, std::vector<std::string>& sections,
                        std::string& whole);
    // The text of the first section whose name equals the trimmed title, ignoring case;
    // none for a blank title or a missing resource.
    static std::optional<std::string> FindPage(std::string_view pageTitle);

    void Start() override;
};

}  // namespace museum
