// The tiling room's view preset file (written by the room, and open to hand edits): whatever
// the text, a list that is read holds only slots 1 to 5 and finite values, what it writes
// reads back to the same text, and loading it as the user's file never fails loudly.
#include <cmath>

#include "engine/base/files.hpp"
#include "fuzz_target.hpp"
#include "rooms/tilings/penrose/panel/preset_files.hpp"

namespace {

using museum::RizezOvorido::RizezOvoridoPresetFiles;
using museum::RizezOvorido::RizezOvoridoPresetList;

std::vector<fuzz::Seed> PresetFileSeeds() {
    RizezOvoridoPresetList full;
    full.presets.resize(2);
    full.presets[1].slot = 4;
    return {
        {"AllKeys", fuzz::FromText(RizezOvoridoPresetFiles::ToJson(full))},
        {"SlotsOutOfRange", fuzz::FromText(R"({"presets": [{"slot": 0}, {"slot": 3}, null, {"slot": 6}]})")},
        {"HugeAndWrong", fuzz::FromText(R"({"presets": [{"slot": 2, "depthP": 1e39, "stars": [1, true]}]})")},
        {"NestedNulls", fuzz::FromText(R"({"version": null, "presets": [{"tiling": null, "user": {"eye": null}}]})")},
        {"NoPresets", fuzz::FromText(R"({"version": 1})")},
        {"Truncated", fuzz::FromText(R"({"presets": [{"slot": 1, "phone": {"pan": {"x": 0.)")},
    };
}

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

ZELM_FUZZ_TARGET(preset_file, PresetFileSeeds) {
    const std::string_view text = fuzz::AsText(data, size);
    std::optional<RizezOvoridoPresetList> list = RizezOvoridoPresetFiles::Parse(text, "fuzz");
    if (list) {
        for (const auto& p : list->presets) {
            if (p.slot < 1 || p.slot > RizezOvoridoPresetFiles::SlotCount) __builtin_trap();
            if (!std::isfinite(p.depthP) || !std::isfinite(p.phone.yaw) || !Finite(p.tiling.position) ||
                !Finite(p.user.eye))
                __builtin_trap();
            (void)p.Mode();
        }
        const std::string written = RizezOvoridoPresetFiles::ToJson(*list);
        std::optional<RizezOvoridoPresetList> again = RizezOvoridoPresetFiles::Parse(written, "fuzz");
        if (!again || RizezOvoridoPresetFiles::ToJson(*again) != written) __builtin_trap();
    }
    // The same bytes as the user's file.
    engine::Directory::CreateDirectory(RizezOvoridoPresetFiles::UserFolder());
    engine::File::WriteAllText(RizezOvoridoPresetFiles::UserFile(), text);
    RizezOvoridoPresetList user = RizezOvoridoPresetFiles::LoadUser();
    if (user.presets.size() != (list ? list->presets.size() : 0) || user.unreadFile) __builtin_trap();
    return 0;
}
