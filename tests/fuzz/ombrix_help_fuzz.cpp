// The tiling edition's help text: its title line and page sections.
#include "editions/tiling/ombrix_help_texts.hpp"
#include "fuzz_target.hpp"

namespace {
// Parses each input as help text, then traps unless names and sections are equal in number and the
// whole text stays within a bound set by the input.
std::vector<fuzz::Seed> OmbrixHelpSeeds() {
    return {
        {"TitleAndPages", fuzz::FromText("# Sonic tilings\r\n## What you can do\r\nTap.\r\n##  About \r\nThe museum.\r\n")},
        {"TitleOnly", fuzz::FromText("# Only a title\n")},
        {"BareMarkers", fuzz::FromText("#\n##\n# \n## \n###\n\r\r\n")},
        {"BrokenUtf8", fuzz::FromText("## \xE2\x80\n\xFF\xFE text\n# \xC3")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(ombrix_help, OmbrixHelpSeeds) {
    const auto parsed = museum::OmbrixHelpTexts::Parse(fuzz::AsText(data, size));
    if (parsed.names.size() != parsed.sections.size()) __builtin_trap();
    // Two extra bytes are allowed per name: 30 bytes of input with 3 names permit 36.
    if (parsed.whole.size() > size + 2 * parsed.names.size()) __builtin_trap();
    return 0;
}
