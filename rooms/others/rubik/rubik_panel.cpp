#include "rooms/others/rubik/rubik_panel.hpp"

#include <array>
#include <string>

#include "frame/panels/panel_kit.hpp"

namespace museum {

using namespace engine;
using namespace museum::panelkit;

namespace {

constexpr float kCell = 34, kCellGap = 3, kFaceGap = 8;
constexpr float kFaceSize = 3 * kCell + 2 * kCellGap;

Transform* facePanel(Transform* parent, const std::string& name, int netColumn, int netRow, float x0, float y0) {
    const float x = x0 + netColumn * (kFaceSize + kFaceGap), y = y0 + netRow * (kFaceSize + kFaceGap);
    GameObject* panel = Placed("Map " + name, parent, x, y, kFaceSize, kFaceSize);
    for (int k = 0; k < 9; ++k) {
        GameObject* cell = Placed(name + " " + std::to_string(k), panel->transform(), (k % 3) * (kCell + kCellGap),
                                  (k / 3) * (kCell + kCellGap), kCell, kCell);
        AddImage(cell, Color(0.3f, 0.3f, 0.32f, 1))->raycastTarget = false;
    }
    return panel->transform();
}

}  // namespace

GameObject* BuildRubikPanel(RoomMenu& menu, CubeMap& map) {
    GameObject* page = AddMenuTab(menu, kRubikTabLabel, kRubikTabName);
    Transform* p = page->transform();
    Transform* net = MakeGroup("CubeMap", p, 10, 10, 4 * kFaceSize + 3 * kFaceGap + 40,
                               3 * kFaceSize + 2 * kFaceGap + 70, "The cube, unfolded")
                         ->transform();
    const float x0 = 20, y0 = 50;
    map.up = facePanel(net, "Up", 1, 0, x0, y0);
    map.left = facePanel(net, "Left", 0, 1, x0, y0);
    map.front = facePanel(net, "Front", 1, 1, x0, y0);
    map.right = facePanel(net, "Right", 2, 1, x0, y0);
    map.back = facePanel(net, "Back", 3, 1, x0, y0);
    map.down = facePanel(net, "Down", 1, 2, x0, y0);
    return page;
}

}  // namespace museum
