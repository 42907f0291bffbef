/*
 * Turns Markdown into rich-text tags by letting md4c walk the document and call back for blocks,
 * spans and text. The five callbacks share one Writer, passed as the user pointer, and append to
 * its output in document order. Separation is written when a block opens, not when it closes, so
 * each opening block looks at how the output ends so far. Open lists form a stack that supplies
 * indentation and numbering. A callback that returns non-zero ends the parse, and the caller then
 * gets the Markdown back with an error.
 */
#include "engine/ui/markdown.hpp"

#include <md4c.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

namespace engine::ui {

namespace {

constexpr const char* k_LinkColor = "#4EA6FF";
constexpr const char* k_CodeColor = "#D7BA7D";
constexpr const char* k_RuleColor = "#808080";

// One open list. Each nesting level has its own counter, so an outer numbered list goes on where
// it was after an inner one closes. A list starting at 3 writes "3. ", then "4. ".
struct ListState {
    bool ordered = false;
    unsigned next = 1;
};

struct Writer {
    // Text checks md4c's pointers against this view, so it must cover the very bytes given to
    // md_parse.
    std::string_view source;  // the document
    std::string out;
    std::vector<ListState> lists;
    int quoteDepth = 0;
    bool inCodeBlock = false;

    // Blocks are separated by one empty line; list items by a line break.
    void blockBreak() {
        // Nothing is added at the start, so the result does not open with empty lines.
        if (out.empty()) return;
        while (!out.empty() && (out.back() == ' ')) out.pop_back();
        // Output ending in one newline gets one more; output ending in text gets two.
        if (out.ends_with("\n\n")) return;
        out += out.ends_with('\n') ? "\n" : "\n\n";
    }
    void lineBreak() {
        if (!out.empty() && !out.ends_with('\n')) out += '\n';
    }
};

// Appends one code point as one to four bytes: 0xA0 becomes C2 A0, and 0xFFFD becomes EF BF BD.
// Values from 0x110000 up append nothing.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendEntity(std::string& out, std::string_view e) {
    if (e == "&amp;") out += '&';
    else if (e == "&lt;") out += '<';
    else if (e == "&gt;") out += '>';
    else if (e == "&quot;") out += '"';
    else if (e == "&apos;") out += '\'';
    else if (e == "&nbsp;") AppendUtf8(out, 0xA0);
    else if (e.size() > 3 && e[1] == '#') {
        // Drops the leading "&#" and the closing semicolon. "&#65;" leaves "65", read in base 10;
        // "&#x41;" leaves "x41", where the x is skipped and 41 is read in base 16. Both give 'A'.
        std::string digits(e.substr(2, e.size() - 3));
        bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
        unsigned long cp = std::strtoul(digits.c_str() + (hex ? 1 : 0), nullptr, hex ? 16 : 10);
        // Zero and values beyond Unicode add nothing. strtoul returns its largest value on
        // overflow, so overlong numbers are dropped here too.
        if (cp > 0 && cp < 0x110000) AppendUtf8(out, static_cast<unsigned>(cp));
    } else {
        out += e;  // an entity we do not know stays as it was written
    }
}

// Joins the pieces of an md4c attribute and decodes its entities. The offsets hold one entry more
// than the types, the last being the size, which ends the loop. "a&amp;b" has offsets 0, 1, 6, 7
// and gives "a&b". Without offsets the result is empty.
std::string AttributeText(const MD_ATTRIBUTE& a) {
    std::string s;
    for (unsigned i = 0; a.substr_offsets && a.substr_offsets[i] < a.size; ++i) {
        MD_SIZE off = a.substr_offsets[i], end = a.substr_offsets[i + 1];
        if (end < off || end > a.size) break;  // a broken attribute from md4c: what came before it
        std::string_view part(a.text + off, end - off);
        if (a.substr_types[i] == MD_TEXT_ENTITY) AppendEntity(s, part);
        else s += part;
    }
    return s;
}

const char* HeadingSize(unsigned level) {
    switch (level) {
        case 1: return "150%";
        case 2: return "130%";
        case 3: return "115%";
        default: return "105%";
    }
}

// Writes the opening markup of a block. What `detail` points to depends on the type, so it is cast
// only inside the matching case. Returning 0 lets md4c go on.
int EnterBlock(MD_BLOCKTYPE type, void* detail, void* user) {
    auto& w = *static_cast<Writer*>(user);
    switch (type) {
        case MD_BLOCK_H:
            w.blockBreak();
            w.out += "<size=";
            w.out += HeadingSize(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
            w.out += "><b>";
            break;
        case MD_BLOCK_P:
            // md4c also reports paragraphs inside list items. A break there would part the bullet
            // or number from its text.
            if (w.lists.empty()) w.blockBreak();
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            // A nested list starts on the line below its parent item, without an empty line
            // between.
            if (w.lists.empty()) w.blockBreak();
            else w.lineBreak();
            w.lists.push_back({type == MD_BLOCK_OL,
                               type == MD_BLOCK_OL ? static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start : 1u});
            break;
        case MD_BLOCK_LI: {
            w.lineBreak();
            // The item's own list is already on the stack, so top-level items get no indent, the
            // second level two spaces and the third four.
            w.out.append(2 * (w.lists.size() - 1), ' ');
            ListState& l = w.lists.back();
            if (l.ordered) w.out += std::to_string(l.next++) + ". ";
            else w.out += "\xE2\x80\xA2 ";  // bullet
            break;
        }
        case MD_BLOCK_HR:
            w.blockBreak();
            w.out += "<color=";
            w.out += k_RuleColor;
            w.out += ">\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94</color>";
            break;
        case MD_BLOCK_CODE:
            w.blockBreak();
            w.inCodeBlock = true;
            w.out += "<mspace=0.6em><color=";
            w.out += k_CodeColor;
            w.out += ">";
            break;
        case MD_BLOCK_QUOTE:
            w.blockBreak();
            ++w.quoteDepth;
            w.out += "<i>";
            break;
        default: break;
    }
    return 0;
}

// Closes tags in the reverse order of EnterBlock, so both switches must change together. Lists
// write no closing tag; they only leave the stack, which makes the outer list current again.
int LeaveBlock(MD_BLOCKTYPE type, void*, void* user) {
    auto& w = *static_cast<Writer*>(user);
    switch (type) {
        case MD_BLOCK_H: w.out += "</b></size>"; break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL: w.lists.pop_back(); break;
        // md4c ends code lines with a newline. The trailing ones are removed so the closing tags
        // follow the last line directly; the next block adds its own separation.
        case MD_BLOCK_CODE:
            while (w.out.ends_with('\n')) w.out.pop_back();
            w.out += "</color></mspace>";
            w.inCodeBlock = false;
            break;
        case MD_BLOCK_QUOTE:
            --w.quoteDepth;
            w.out += "</i>";
            break;
        default: break;
    }
    return 0;
}

int EnterSpan(MD_SPANTYPE type, void* detail, void* user) {
    auto& w = *static_cast<Writer*>(user);
    switch (type) {
        case MD_SPAN_EM: w.out += "<i>"; break;
        case MD_SPAN_STRONG: w.out += "<b>"; break;
        case MD_SPAN_DEL: w.out += "<s>"; break;
        case MD_SPAN_CODE:
            w.out += "<mspace=0.6em><color=";
            w.out += k_CodeColor;
            w.out += ">";
            break;
        case MD_SPAN_A:
            // The target goes through AttributeText because md4c leaves entities undecoded:
            // "?a=1&amp;b=2" becomes "?a=1&b=2".
            w.out += "<link=\"" + AttributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href) + "\"><color=" +
                     k_LinkColor + ">";
            break;
        default: break;
    }
    return 0;
}

int LeaveSpan(MD_SPANTYPE type, void*, void* user) {
    auto& w = *static_cast<Writer*>(user);
    switch (type) {
        case MD_SPAN_EM: w.out += "</i>"; break;
        case MD_SPAN_STRONG: w.out += "</b>"; break;
        case MD_SPAN_DEL: w.out += "</s>"; break;
        case MD_SPAN_CODE: w.out += "</color></mspace>"; break;
        case MD_SPAN_A: w.out += "</color></link>"; break;
        default: break;
    }
    return 0;
}

int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* user) {
    auto& w = *static_cast<Writer*>(user);
    // md4c 0.4.8 can hand back a text that runs past the end of the document (seen after a
    // NUL byte and broken links: a few bytes past it, or a size of gigabytes): such a parse
    // stops, as a failed one. Line breaks may come as md4c's own one-character strings.
    const auto at = reinterpret_cast<std::uintptr_t>(text), from = reinterpret_cast<std::uintptr_t>(w.source.data());
    // The addresses are compared as integers because ordering pointers into unrelated arrays is
    // unspecified. Testing `at >= from` first keeps the subtraction from wrapping.
    const bool inside = at >= from && at - from <= w.source.size();
    // In a source of 100 bytes, a text at offset 90 may hold up to 10 bytes; 11 stops the parse.
    // Text from outside the source may hold one character at most.
    if (inside ? size > w.source.size() - (at - from) : size > 1) return 1;
    std::string_view t(text, size);
    switch (type) {
        case MD_TEXT_NORMAL:
        case MD_TEXT_CODE:
        case MD_TEXT_HTML:  // tags written in the Markdown are the rich text's own
            w.out += t;
            break;
        case MD_TEXT_ENTITY: AppendEntity(w.out, t); break;
        case MD_TEXT_BR: w.out += '\n'; break;
        // A plain line end in the source becomes a space, so a paragraph wrapped in the file flows
        // as one.
        case MD_TEXT_SOFTBR: w.out += ' '; break;
        case MD_TEXT_NULLCHAR: AppendUtf8(w.out, 0xFFFD); break;
        default: w.out += t; break;
    }
    return 0;
}

}  // namespace

RichTextResult MarkdownToRichText(std::string_view markdown) {
    // A NUL byte is a replacement character, as CommonMark has it; md4c's own handling of
    // one is where it reads past the end.
    std::string withoutNul;
    // The copy is declared outside this block because `markdown`, and later the Writer's source,
    // view it until the parse is over.
    if (markdown.find('\0') != std::string_view::npos) {
        // Each NUL grows by two bytes, so the extra room covers eight of them; more only cost a
        // reallocation.
        withoutNul.reserve(markdown.size() + 16);
        for (char c : markdown) {
            if (c) withoutNul += c;
            else withoutNul += "\xEF\xBF\xBD";
        }
        markdown = withoutNul;
    }
    Writer w;
    w.source = markdown;
    MD_PARSER parser{};
    parser.abi_version = 0;
    // With HTML blocks off, a line that begins with a tag is still read as a paragraph, and the
    // Markdown in it is converted.
    parser.flags = MD_FLAG_NOHTMLBLOCKS | MD_FLAG_PERMISSIVEAUTOLINKS | MD_FLAG_STRIKETHROUGH;
    parser.enter_block = EnterBlock;
    parser.leave_block = LeaveBlock;
    parser.enter_span = EnterSpan;
    parser.leave_span = LeaveSpan;
    parser.text = Text;
    int rc = 0;
    try {
        rc = md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &w);
    } catch (const std::exception& e) {
        return {std::string(markdown), std::string("Markdown could not be converted: ") + e.what()};
    }
    // A callback's non-zero value comes back as the result of md_parse, so a text refused by Text
    // shows up as code 1. The partly written output is dropped.
    if (rc != 0) return {std::string(markdown), "Markdown could not be parsed (code " + std::to_string(rc) + ")"};
    while (!w.out.empty() && (w.out.back() == '\n' || w.out.back() == ' ')) w.out.pop_back();
    return {std::move(w.out), {}};
}

}  // namespace engine::ui
