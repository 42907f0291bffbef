// Turns a room manual (Markdown) into the plain text that is spoken for its narration
// clip: markup, rules, raw tags and link targets go; headings and list items become
// sentences of their own so the voice pauses after them.
//
//   manual_speech_text <manual.md> <out.txt>
#include <md4c.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// One Speech travels through the whole parse as md4c's user pointer. Text gathers in block until
// FlushBlock cleans it and appends it to out.
struct Speech {
    std::string out;       // finished text
    std::string block;     // text of the block being read
    int depthHeading = 0;  // inside a heading
};

// Trailing white space is skipped. A colon or semicolon counts as an ending too, since the voice
// already pauses there.
bool EndsSentence(const std::string& s) {
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (std::isspace(static_cast<unsigned char>(*it))) continue;
        return *it == '.' || *it == '!' || *it == '?' || *it == ':' || *it == ';';
    }
    return true;  // empty
}

// "UNDERSTAND" reads better as "Understand" than letter by letter.
std::string SoftenCapitals(const std::string& s) {
    // A single lowercase letter anywhere leaves the text as it is. Only a space starts a new word:
    // "THE ROOM" gives "The Room", but "SCENE-ONE" gives "Scene-one".
    bool anyLower = false;
    for (char c : s) anyLower = anyLower || std::islower(static_cast<unsigned char>(c));
    if (anyLower) return s;
    std::string r = s;
    bool first = true;
    for (char& c : r) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            c = first ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            first = false;
        } else if (c == ' ') {
            first = true;
        }
    }
    return r;
}

// Dashes between words are pauses: "Scene 6 — Theater" is read "Scene 6, Theater".
std::string Dashes(const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The two byte triples are the em dash and the en dash in UTF-8. Near the end of the text
        // compare takes the shorter rest, which then cannot match.
        bool dash = s.compare(i, 3, "\xE2\x80\x94") == 0 || s.compare(i, 3, "\xE2\x80\x93") == 0;
        if (!dash) {
            r += s[i];
            continue;
        }
        while (!r.empty() && r.back() == ' ') r.pop_back();
        // Spaces before the dash are already gone, so the comma touches the word. The space after
        // it stays. With the loop's own step, i passes all three bytes.
        r += ',';
        i += 2;
    }
    return r;
}

// Rich-text tags written into a manual ("<color=#FF8000>", "</sup>") are not read out.
std::string WithoutTags(const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            // A tag needs a letter or slash right after '<' and a '>' before any further '<'. So
            // "a < b" keeps its sign.
            std::size_t close = s.find('>', i);
            bool tag = close != std::string::npos && i + 1 < s.size() &&
                       (std::isalpha(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '/') &&
                       s.find('<', i + 1) > close;
            if (tag) {
                i = close;
                continue;
            }
        }
        r += s[i];
    }
    return r;
}

// Tags go first: a block of tags alone then counts as empty and adds nothing, and lowercase tag
// names cannot stop SoftenCapitals from working on a capital heading.
void FlushBlock(Speech& sp, bool heading) {
    std::string text = WithoutTags(sp.block);
    sp.block.clear();
    std::size_t a = text.find_first_not_of(" \t\n");
    if (a == std::string::npos) return;
    text = text.substr(a, text.find_last_not_of(" \t\n") - a + 1);
    if (heading) text = SoftenCapitals(text);
    text = Dashes(text);
    if (!EndsSentence(text)) text += '.';
    sp.out += text;
    sp.out += "\n\n";
}

int EnterBlock(MD_BLOCKTYPE type, void*, void* user) {
    auto& sp = *static_cast<Speech*>(user);
    if (type == MD_BLOCK_H) ++sp.depthHeading;
    return 0;
}

// A list item whose paragraph was already flushed leaves an empty block here, and FlushBlock then
// adds nothing.
int LeaveBlock(MD_BLOCKTYPE type, void*, void* user) {
    auto& sp = *static_cast<Speech*>(user);
    switch (type) {
        case MD_BLOCK_H:
            FlushBlock(sp, true);
            --sp.depthHeading;
            break;
        case MD_BLOCK_P:
        case MD_BLOCK_LI:
        case MD_BLOCK_CODE:
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            FlushBlock(sp, false);
            break;
        default: break;
    }
    return 0;
}

// Spans need no work: their words arrive through Text, while a link's target comes only in the
// detail argument, ignored here.
int Span(MD_SPANTYPE, void*, void*) { return 0; }

// The text has no closing null, so size must be used. Entities other than the three named are
// dropped.
int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* user) {
    auto& sp = *static_cast<Speech*>(user);
    std::string t(text, size);
    switch (type) {
        case MD_TEXT_NORMAL:
        case MD_TEXT_CODE:
            sp.block += t;
            break;
        case MD_TEXT_BR:
        case MD_TEXT_SOFTBR:
            sp.block += ' ';
            break;
        case MD_TEXT_ENTITY:
            if (t == "&amp;") sp.block += " and ";
            else if (t == "&nbsp;") sp.block += ' ';
            else if (t == "&quot;") sp.block += '"';
            break;
        default: break;  // raw tags, null characters
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: manual_speech_text <manual.md> <out.txt>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "manual_speech_text: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string md = ss.str();
    // A byte order mark before the first '#' would keep that line from being read as a heading.
    if (md.rfind("\xEF\xBB\xBF", 0) == 0) md.erase(0, 3);

    Speech sp;
    MD_PARSER parser{};
    parser.abi_version = 0;
    // Without HTML blocks, a line that begins with a tag is still parsed as ordinary text, so its
    // words are spoken.
    parser.flags = MD_FLAG_NOHTMLBLOCKS | MD_FLAG_STRIKETHROUGH;
    parser.enter_block = EnterBlock;
    parser.leave_block = LeaveBlock;
    parser.enter_span = Span;
    parser.leave_span = Span;
    parser.text = Text;
    if (md_parse(md.data(), static_cast<MD_SIZE>(md.size()), &parser, &sp) != 0) {
        std::cerr << "manual_speech_text: cannot parse " << argv[1] << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << sp.out;
    return out ? 0 : 1;
}
