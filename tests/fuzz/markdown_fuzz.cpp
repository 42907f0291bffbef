// Markdown of the manuals, turned into rich text.
#include "engine/ui/markdown.hpp"
#include "fuzz_target.hpp"

namespace {
std::vector<fuzz::Seed> MarkdownSeeds() {
    return {
        {"Blocks", fuzz::FromText("# Title\n\nSome **bold** and *em* and `code`.\n\n- a\n  - b\n1. one\n\n> quote\n")},
        {"Table", fuzz::FromText("| a | b |\n|---|---|\n| 1 | 2 |\n")},
        {"LinksAndImages", fuzz::FromText("[link](http://x) ![img](y.png) <b>html</b> &amp; &#x1F600;")},
        {"DeepLists", fuzz::FromText(std::string(200, '>') + " x\n" + std::string(100, '-') + " y\n")},
        // md4c handed back a text of 3.2 GB from this
        {"NulAfterABrokenLink", fuzz::FromText(std::string_view("[y.png) \007\000>[](-g)[g[g]([", 24))},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(markdown, MarkdownSeeds) {
    engine::ui::MarkdownToRichText(fuzz::AsText(data, size));
    return 0;
}
