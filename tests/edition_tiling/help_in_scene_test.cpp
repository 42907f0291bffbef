// The help in the edition's own scene: the tab's pages, the About button, the help tab's
// buttons and the safe-area fit of the menu's root.
#include "editions/tiling/safe_area_fitter.hpp"
#include "edition_tiling_fixture.hpp"
#include "frame/panels/room_menu.hpp"

namespace tilingedition {
namespace {

GameObject* Named(const std::string& name) {
    for (GameObject* go : AllGameObjects(true))
        if (go->name() == name) return go;
    return nullptr;
}

TEST_F(EditionTest, HelpOpensOnTheHatPagesFromHatAndAboutShowsTheLastWithTheKeptButtons) {
    Screen::setSafeArea({0, 0, 450, 960});
    StartEdition();
    auto* menu = FindObjectOfType<ListSelectionHelper>(true);
    ASSERT_NE(menu, nullptr);
    menu->SelectItemQX("ItemHat");
    loop.step();
    menu->SelectItemQX("ItemHelp");
    loop.step();
    EXPECT_TRUE(Named("ItemHelpHat1")->activeInHierarchy());
    EXPECT_FALSE(Named("ButtonQuit")->activeSelf());
    ButtonNamed("ButtonAbout")->onClick.Invoke();
    EXPECT_TRUE(Named("ItemHelpAbout")->activeInHierarchy());
    EXPECT_TRUE(Named("ButtonQuit")->activeInHierarchy());
    EXPECT_FALSE(log.contains("[OmbrixHelpTexts]"));
    auto* safe = ui::RectTransform::Of(Named("SafeArea"));
    EXPECT_NEAR(safe->anchorMax().y, 0.96f, 1e-5f);
}

}  // namespace
}  // namespace tilingedition
