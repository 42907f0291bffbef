#pragma once
// The Tonnetz room's control: the manager that relays the song tab of the menu to the song
// panel, the scene component that feeds the fade distances of `VodaviTonnetz`, and the
// spawner that lays out the twenty Tonnetz copies and names the one the songs are followed on.
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "frame/panels/tab_strip.hpp"

namespace museum {

class LmdTonnetzGUI;

class GameManagerTonnetz : public engine::Component {
public:
    engine::Ref<ListSelectionHelper> theGUI;
    engine::Ref<LmdTonnetzGUI> lmdTonnetzGUI;
    std::string onGuiTab = "ItemInfo";
    bool _wasOnMidiTab = false;

    void Start() override;
    void Update() override;
};

// Copies its distances into VodaviTonnetz every frame: a scene with it overrides what a
// favourite wrote from the next frame on.
class TonnetzParameters : public engine::Component {
public:
    float dMin0 = 10, dMin1 = 60, dMax0 = 200, dMax1 = 300;
    void Update() override;
};

// Five groups of four copies; copy i of a group with base (x, z) stands at
// (x + 20 i, 0, z + 10 i).
class SpawnTonnetz : public engine::Component {
public:
    engine::Ref<engine::GameObject> planetPrefab;
    int targetGroupIndex = 1;
    int targetCloneIndex = 1;

    // The chosen copy; none until the copies exist, or when the indices name no copy.
    engine::Transform* TargetClone() const { return targetClone_.get(); }
    // Where copy `index` of group `group` stands.
    static engine::Vector3 CopyPosition(int group, int index);
    static constexpr int kGroups = 5, kCopiesPerGroup = 4;

    void Start() override;

private:
    engine::Ref<engine::Transform> targetClone_;
};

}  // namespace museum
