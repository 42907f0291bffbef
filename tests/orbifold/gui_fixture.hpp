/*
 * Builds a complete Orbifold room with a working control panel, so tests can press controls and
 * read the outcome from the panel, renderer or log. GuiRoom hands its Build method to the room as
 * the extra step, which creates the panel and fills in its fields before the panel starts. The
 * small Make helpers create the single controls, and GuiOptions decides which optional rows are
 * built. Buttons and filter items are stored in enum order, which the lookup methods rely on. The
 * pointers kept here do not own their objects.
 */
#pragma once
// The Orbifold room (real data set, renderer, navigator, layouts) with its control panel
// and the panel's controls made plainly: buttons with images, sliders, texts, the two
// filter sub-panels and a ring widget without templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/widgets/mini_ostrel.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "rooms/orbifold/orbifold_panel_buttons.hpp"
#include "tests/orbifold/room_fixture.hpp"

namespace orbifold_test {

// The image is added to the same object and set as the button's target graphic, so state colours
// have something to tint and tests can read the colour with GetComponent on the button.
inline engine::ui::Button* MakeButton(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::ui::CreateUIObject(name, parent);
    auto* img = go->AddComponent<engine::ui::Image>();
    auto* b = go->AddComponent<engine::ui::Button>();
    b->targetGraphic = img;
    return b;
}

// No range is set here, so limits such as 2 to 30 that a test reads come from the panel's code.
inline engine::ui::Slider* MakeSlider(const std::string& name) {
    return engine::ui::CreateUIObject(name)->AddComponent<engine::ui::Slider>();
}

inline engine::ui::Text* MakeText(const std::string& name) {
    return engine::ui::CreateUIObject(name)->AddComponent<engine::ui::Text>();
}

struct GuiOptions {
    bool renderer = true;
    bool scaleButtons = true;     // one scale-type button per type
    bool filterItems = true;      // one chord filter item per type under a group
    // Runs after the standard fields are filled, so it can replace or clear any of them. Left
    // empty, it is skipped.
    std::function<void(museum::OrbifoldGUI&)> fields;  // more fields before start
};

// Build and the filter counter both capture this object's address, so a GuiRoom must stay where it
// was constructed and must not be moved.
struct GuiRoom {
    std::unique_ptr<Room> room;
    museum::OrbifoldGUI* gui = nullptr;
    Orbifold::ChordFilterGroup* group = nullptr;
    std::vector<Orbifold::ChordFilterItem*> items;
    std::vector<Orbifold::ScaleTypeButton*> scaleButtons;
    int filterChanged = 0;

    explicit GuiRoom(GuiOptions o = {}) {
        RoomOptions ro;
        ro.renderer = o.renderer;
        ro.player = false;
        // Runs while the Room is still being constructed, when the room member is empty. Build
        // must therefore use its r parameter and not loop() or renderer(), which go through that
        // member. The options are captured by copy.
        ro.extra = [this, o](Room& r) { Build(r, o); };
        // Installed before the room exists, so input devices are already there for the room's
        // first frames and for tests that script keys.
        engine::InputDevices::Install();
        room = std::make_unique<Room>(ro, 3);
    }

    void Build(Room& r, const GuiOptions& o) {
        using engine::GameObject;
        GameObject* panel = engine::ui::CreateUIObject("OrbifoldGUI");
        gui = panel->AddComponent<museum::OrbifoldGUI>();
        gui->orbifoldRenderer = r.renderer;
        // Found by search, so the projector must already exist when Build runs.
        gui->orbifoldProjector = engine::FindObjectOfType<museum::OrbifoldProjector>();
        gui->sldRoot = MakeSlider("sldRoot");
        gui->txtRootName = MakeText("txtRootName");
        gui->txtScaleNotes = MakeText("txtScaleNotes");
        gui->btnCustomScale = MakeButton("btnCustomScale");
        gui->miniOstrel = GameObject::Create("miniOstrel")->AddComponent<Orbifold::MiniOstrel>();
        gui->panelChordFilter = engine::ui::CreateUIObject("ChordFilter")->AddComponent<engine::ui::CanvasGroup>();
        gui->panelScaleFilter = engine::ui::CreateUIObject("ScaleFilter")->AddComponent<engine::ui::CanvasGroup>();
        gui->txtFilterCount = MakeText("txtFilterCount");
        // The tuples hold addresses of the panel's fields. The loop variables are copies, but
        // writing through *s and *t still fills in the panel itself.
        for (auto [s, t, n] : {std::tuple{&gui->sldAngleXW, &gui->txtAngleXW, "XW"},
                               std::tuple{&gui->sldAngleYW, &gui->txtAngleYW, "YW"},
                               std::tuple{&gui->sldAngleZW, &gui->txtAngleZW, "ZW"}}) {
            *s = MakeSlider(std::string("sldAngle") + n);
            *t = MakeText(std::string("txtAngle") + n);
        }
        gui->sldProjectionFactor = MakeSlider("sldProjectionFactor");
        gui->txtProjectionFactor = MakeText("txtProjectionFactor");
        gui->btnResetProjectionFactor = MakeButton("btnResetProjectionFactor");
        gui->sldNCNLabel = MakeSlider("sldNCNLabel");
        gui->sldNCNTetra = MakeSlider("sldNCNTetra");
        gui->txtNCNTetra = MakeText("txtNCNTetra");
        gui->sldNCNPyra = MakeSlider("sldNCNPyra");
        gui->txtNCNPyra = MakeText("txtNCNPyra");
        for (auto [b, n] : {std::pair{&gui->btnRotXWP, "btnRotXWP"}, std::pair{&gui->btnRotXWM, "btnRotXWM"},
                            std::pair{&gui->btnRotYWP, "btnRotYWP"}, std::pair{&gui->btnRotYWM, "btnRotYWM"},
                            std::pair{&gui->btnRotZWP, "btnRotZWP"}, std::pair{&gui->btnRotZWM, "btnRotZWM"},
                            std::pair{&gui->btnRotPause, "btnRotPause"},
                            std::pair{&gui->btnLayoutToggle, "btnLayoutToggle"},
                            std::pair{&gui->btnLayoutCube, "btnLayoutCube"},
                            std::pair{&gui->btnLayoutRing, "btnLayoutRing"}})
            *b = MakeButton(n);
        gui->txtLayoutToggle = MakeText("txtLayoutToggle");
        if (o.scaleButtons) {
            GameObject* row = engine::ui::CreateUIObject("ScaleTypeRow");
            // Relies on HalfWhole being the last scale type and on values running from 0 without
            // gaps. A type added after it would get no button, and ScaleButton would index past
            // the end.
            for (int t = 0; t <= static_cast<int>(museum::ScaleType::HalfWhole); ++t) {
                engine::ui::Button* b = MakeButton("Scale" + std::to_string(t), row->transform());
                // The type is set before the button wakes, as a scene would.
                auto* stb = b->gameObject()->AddComponent<Orbifold::ScaleTypeButton>();
                stb->scaleType = static_cast<museum::ScaleType>(t);
                scaleButtons.push_back(stb);
            }
        }
        if (o.filterItems) {
            // The items are created as children of the object that carries the group, one per type
            // in enum order.
            GameObject* list = engine::ui::CreateUIObject("ChordFilterList");
            group = list->AddComponent<Orbifold::ChordFilterGroup>();
            for (int t = 0; t < museum::kChordTypeCount; ++t) {
                engine::ui::Button* b = MakeButton(museum::ChordTypeName(static_cast<museum::ChordType>(t)), list->transform());
                auto* item = b->gameObject()->AddComponent<Orbifold::ChordFilterItem>();
                item->chordType = static_cast<museum::ChordType>(t);
                items.push_back(item);
            }
        }
        if (o.fields) o.fields(*gui);
        // Subscribed last, during setup, so changes announced while the panel starts may be
        // counted too. Tests should compare with a saved value and not expect an absolute number.
        gui->OnFilterChanged.add([this] { ++filterChanged; });
    }

    engine::TestLoop& loop() { return room->loop; }
    museum::OrbifoldRenderer* renderer() const { return room->renderer; }
    // Indexes by enum value without a check, so it needs a room built with filterItems on;
    // otherwise the list is empty.
    Orbifold::ChordFilterItem* Item(museum::ChordType t) const { return items[static_cast<int>(t)]; }
    Orbifold::ScaleTypeButton* ScaleButton(museum::ScaleType t) const { return scaleButtons[static_cast<int>(t)]; }
    // An unset reference reads as an empty string, so expecting empty text cannot tell a missing
    // label from a blank one.
    std::string Text(const engine::Ref<engine::ui::TextBase>& t) const { return t ? t->text : std::string(); }
    // Returns a copy, so a result taken before a click keeps the old notes. The set is
    // dereferenced unchecked, so enter custom mode first.
    std::vector<bool> CustomSet() const { return *gui->_customSet; }
};

}  // namespace orbifold_test
