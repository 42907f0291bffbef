#pragma once
// The overwrite dialog of the room's preset buttons: "Overwrite Preset {0}?" with Yes and No,
// drawn by the yes/no box over the panel that holds the button. One dialog at a time,
// process-wide; it closes itself once the panel that opened it is hidden or gone.
#include <functional>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace museum::RizezOvorido {

class RizezOvoridoPresetDialog : public engine::Component {
public:
    static constexpr float WorldMenuScale = 0.2f;
    static inline engine::Vector2 WorldShadeSize{600, 600};

    // Opens the dialog for `slot` over the owner's root panel; Yes closes it, then runs onYes.
    // Nothing when a dialog is open or the owner sits on no panel.
    static void Show(engine::Component* owner, int slot, std::function<void()> onYes);
    static bool IsOpen() { return _open.get() != nullptr; }
    // Forgets the open dialog, clears the interface's selection, hides and destroys it.
    static void Close();

    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<RizezOvoridoPresetDialog> _open;
    engine::Ref<engine::Component> _owner;
};

}  // namespace museum::RizezOvorido
