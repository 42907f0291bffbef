// Rich text markup (tags for bold, colour, size, links ...): parsed, stripped and laid out.
#include "engine/ui/rich_text.hpp"
#include "fuzz_target.hpp"

namespace {
// Parses each input as markup, checks that the style indices fit the parsed text, strips the tags
// from the raw input, and lays out the parsed result if the input is short.
std::vector<fuzz::Seed> RichTextSeeds() {
    return {
        {"Tags", fuzz::FromText("<b>bold</b> <i>it</i> <color=#FF8000>orange</color> <size=150%>big</size>")},
        {"LinksAndBreaks", fuzz::FromText("<link=\"a\">here</link><br>next <sup>2</sup><sub>x</sub>")},
        {"Unclosed", fuzz::FromText("<b><i><u><s><color=red><size=-5>open")},
        {"HugeSizes", fuzz::FromText("<size=1e30>x</size><voffset=-1e30>y</voffset><mspace=99999999>z</mspace>")},
        {"BrokenUtf8", fuzz::FromText("\xC3<b>\xE2\x82</b>\xF0\x9F")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(rich_text, RichTextSeeds) {
    using namespace engine::ui;
    std::string_view text = fuzz::AsText(data, size);
    RichStyle base;
    ParsedRichText parsed = ParseRichText(text, base);
    // The style list runs parallel to the text, one index per element, and each index must point
    // into the styles table.
    if (parsed.style.size() != parsed.text.size()) __builtin_trap();
    for (std::uint16_t s : parsed.style)
        if (s >= parsed.styles.size()) __builtin_trap();
    StripRichTextTags(text);
    // An input of 2047 bytes is laid out and one of 2048 is not; parsing and stripping run at any
    // size.
    if (size < 2048) {
        RichLayoutOptions options;
        options.width = 300;
        options.height = 200;
        options.truncate = true;
        options.ellipsis = true;
        LayoutRichText(parsed, options);
    }
    return 0;
}
