#pragma once
// Fills a room menu's introduction tab with the room's title and introduction, puts the
// room's help in front of the common help, and makes the introduction tab the visible one.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace museum {

class GuiTextReader : public engine::Component {
public:
    // Runs after the tab strip's start, so that its choice of tab is the last word.
    int executionOrder() const override { return 100; }
    void Start() override;

    void EnsureAtLeastIntroVisible();

    static engine::GameObject* FindMainGuiChild(engine::GameObject* canvas);
    static engine::GameObject* FindTabPanel(engine::GameObject* canvas, engine::GameObject* menu);
    // The room number of the scene texts: the build index, or the phone editions' numbers.
    static int RoomNumber(int buildIndex, const std::string& sceneName);
    // "Texts/LevelTitle" and so on with the number in two digits.
    static std::string ResourceName(const char* stem, int roomNumber);

private:
    engine::GameObject* contents() const;
};

}  // namespace museum
