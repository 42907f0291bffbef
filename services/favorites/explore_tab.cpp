/*
 * Assembles the explore tab: a grid that fills the page, a hidden card template and the controller
 * that copies the template for each favourite. Nothing is shown in the grid until the controller's
 * Start runs, and a click on a card then goes through FavoriteManager.
 */
#include "services/favorites/explore_tab.hpp"

#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "services/favorites/authored_favorites.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;

namespace {

// Anchors the object to all of its parent, so the offsets act as margins: {20, 20} and {-20, -20}
// leave 20 units free on every side.
GameObject* stretched(const std::string& name, Transform* parent, Vector2 oMin = {0, 0}, Vector2 oMax = {0, 0}) {
    GameObject* go = CreateUIObject(name, parent);
    RectTransform* r = RectTransform::Of(go);
    r->setAnchors({0, 0}, {1, 1});
    r->setOffsetMin(oMin);
    r->setOffsetMax(oMax);
    return go;
}

Text* textOn(GameObject* go, float size) {
    Text* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleLeft;
    t->color = Color{0.93f, 0.94f, 0.96f, 1};
    // Text takes no pointer hits, so a click on it reaches the card's button.
    t->raycastTarget = false;
    return t;
}

}  // namespace

ExploreTabController* PlaceExploreTab(RoomMenu& menu) {
    // Created only when none is live, because the manager survives scene loads and may already
    // exist when the menu is built again.
    if (!FavoriteManager::Instance()) GameObject::Create("FavoriteManager")->AddComponent<FavoriteManager>();
    GameObject* page = AddMenuTab(menu, "Explore", "ExploreTab");

    GameObject* grid = stretched("Grid", page->transform(), {20, 20}, {-20, -20});
    auto* column = grid->AddComponent<VerticalLayoutGroup>();
    column->spacing = 8;
    column->childForceExpandHeight = false;

    // The card template: a button with a thumbnail, a caption and a description.
    GameObject* card = CreateUIObject("FavoriteCard", page->transform());
    Image* back = card->AddComponent<Image>();
    back->color = Color{0.22f, 0.26f, 0.34f, 1};
    card->AddComponent<Button>()->targetGraphic = back;
    card->AddComponent<LayoutElement>()->preferredHeight = 84;
    GameObject* thumb = CreateUIObject("Thumbnail", card->transform());
    RectTransform* tr = RectTransform::Of(thumb);
    // Pinned to the left edge over the full height. The offsets leave a width of 78 - 6 = 72 and,
    // on a card 84 high, a height of 84 - 12 = 72, which makes a square.
    tr->setAnchors({0, 0}, {0, 1});
    tr->setOffsetMin({6, 6});
    tr->setOffsetMax({78, -6});
    Image* thumbImage = thumb->AddComponent<Image>();
    thumbImage->raycastTarget = false;
    // The caption must be created before the description, since ExploreTabController::Start fills
    // the first text it finds with the name and the second with the description. On a card 84 high
    // they occupy 40 to 80 and 4 to 40, so they meet without overlapping.
    textOn(stretched("Caption", card->transform(), {90, 40}, {-10, -4}), 26);
    textOn(stretched("Description", card->transform(), {90, 4}, {-10, -44}), 20);
    // The template itself stays hidden; Start activates each copy.
    card->SetActive(false);

    auto* tab = page->AddComponent<ExploreTabController>();
    // Start reads these three fields, so they must be set before it runs.
    tab->favorites = AuthoredFavorites();
    tab->cardPrefab = card;
    tab->gridRoot = grid->transform();
    return tab;
}

}  // namespace museum
