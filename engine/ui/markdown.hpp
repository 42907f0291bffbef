#pragma once
// Markdown to the engine's rich-text markup, for manuals and help pages: headings,
// bold, italic, strikethrough, lists, inline code and code blocks, links, horizontal rules
// and hard breaks become rich-text tags; tags written into the Markdown (<color=#FF8000>,
// <color=red>, <sup>, <b>, <i>) pass through unchanged. Nothing is thrown: a failure
// gives the reason in `error` and the Markdown itself as the text.
#include <string>
#include <string_view>

namespace engine::ui {

struct RichTextResult {
    std::string text;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

RichTextResult MarkdownToRichText(std::string_view markdown);

}  // namespace engine::ui
