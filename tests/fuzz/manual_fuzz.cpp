// A scene's manual: its title line and sections.
#include "fuzz_target.hpp"
#include "services/manual/manual_reader.hpp"

namespace {
// Parses each input as a manual, strips the scene prefix from the title that came out, and traps
// if the section order names a key with no section behind it.
std::vector<fuzz::Seed> ManualSeeds() {
    return {
        {"ThreeSections",
         fuzz::FromText("# Scene 4 \xE2\x80\x94 Zazuze-4Z\n## ENJOY\nListen.\n## UNDERSTAND\nWhy.\n## DEEPEN\nMore.\n")},
        {"NoSections", fuzz::FromText("Just text\r\nand more\r\n")},
        {"RepeatedAndEmpty", fuzz::FromText("## enjoy\n## ENJOY\n##\n#\n## DEEPEN")},
        {"BrokenUtf8Title", fuzz::FromText("# Scene 12 \xE2\x80 Name\n## ENJOY\n\xFF\xFE")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(manual, ManualSeeds) {
    auto parsed = ZelM::Manual::ManualReader::Parse(fuzz::AsText(data, size));
    ZelM::Manual::ManualReader::StripScenePrefix(parsed.title);
    // The lookup uses count, so a missing key is detected without being added to the sections.
    for (const std::string& key : parsed.order)
        if (!parsed.sections.count(key)) __builtin_trap();
    return 0;
}
