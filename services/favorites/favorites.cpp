/*
 * Carries a chosen favourite from the place where it is picked to the room it opens, and captures
 * a room's current parameters into a favourite. Cards call FavoriteManager::Open, which stores the
 * choice and loads its scene; PendingFavoriteFor then gives it to the matching room, and the Apply
 * functions turn its text parameters into values. FavoriteSaver goes the other way, collecting
 * parameters from the enabled providers into a slot.
 */
#include "services/favorites/favorites.hpp"

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/selectable.hpp"

namespace museum {

std::string FavoriteBoolText(bool v) { return v ? "True" : "False"; }
// One decimal is kept, so 5 becomes "5.0" and finer differences are lost when a value is stored.
std::string FavoriteNumberText(float v) { return engine::ToString(static_cast<double>(v), "F1"); }

std::optional<bool> ParseFavoriteBool(const std::string& text) {
    auto t = engine::Str::Trim(text);
    if (engine::Str::EqualsIgnoreCase(t, "true")) return true;
    if (engine::Str::EqualsIgnoreCase(t, "false")) return false;
    return std::nullopt;
}

std::optional<float> ParseFavoriteNumber(const std::string& text) { return engine::ParseFloat(engine::Str::Trim(text)); }

std::string FavoriteData::GetParam(const std::string& key, const std::string& fallback) const {
    // The first entry with the key wins. An entry whose value is empty still counts as found, so
    // the fallback serves only a missing key.
    for (const auto& p : sceneParams)
        if (p.key == key) return p.value;
    return fallback;
}

// ---- manager ----

void FavoriteManager::Awake() {
    // A manager that arrives with a later scene removes its whole object, so the first one keeps
    // its CurrentFavorite.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void FavoriteManager::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void FavoriteManager::LoadFavorite(FavoriteData* favorite) {
    // Stored before the load, so the new scene can already find it while it starts up. Null clears
    // the choice and loads nothing.
    CurrentFavorite = favorite;
    if (favorite) engine::SceneManager::LoadScene(favorite->sceneIndex);
}

void FavoriteManager::Open(FavoriteData* favorite) {
    if (!favorite) return;
    if (auto* m = Instance()) m->LoadFavorite(favorite);
}

// ---- openers ----

void FavoriteButton::Start() {
    if (!favorite) return;
    if (icon && favorite->thumbnail) icon->sprite = favorite->thumbnail;
    if (label) label->text = favorite->displayName;
}

void MuseumTrigger::Awake() {
    // An interactable that is already assigned is kept; the search is only a fallback.
    if (!_xrInteractable) _xrInteractable = GetComponent<engine::xr::XRInteractable>();
    if (_xrInteractable)
        _selectListener = _xrInteractable->selectEntered.add([this](engine::xr::SelectEventArgs) { Activate(); });
}

void MuseumTrigger::OnDestroy() {
    // The listener captures this, so it must be removed before the trigger goes away. Zero means
    // that none was added.
    if (_xrInteractable && _selectListener) _xrInteractable->selectEntered.remove(_selectListener);
    _selectListener = 0;
}

void ExploreTabController::Start() {
    if (!cardPrefab) return;
    for (FavoriteData* fav : favorites) {
        if (!fav) continue;
        engine::GameObject* card = engine::Instantiate(cardPrefab.get(), gridRoot.get());
        card->SetActive(true);
        _cards.emplace_back(card);
        // The first image among the card's children (not the card's own background) shows the
        // thumbnail; a favourite without one shows no picture box.
        for (engine::ui::Image* image : card->GetComponentsInChildren<engine::ui::Image>(true)) {
            if (image->gameObject() == card) continue;
            if (fav->thumbnail) image->sprite = fav->thumbnail;
            else image->setEnabled(false);
            break;
        }
        auto texts = card->GetComponentsInChildren<engine::ui::TextBase>(true);
        // Filled by position, not by name: the first text takes the name and the second the
        // description. A card with fewer texts simply shows less.
        if (!texts.empty()) texts[0]->text = fav->displayName;
        if (texts.size() > 1) texts[1]->text = fav->description;
        // The pointer is captured by value, so each card keeps its own favourite after the loop
        // moves on.
        if (auto* button = card->GetComponent<engine::ui::Button>())
            button->onClick.AddListener([fav] { FavoriteManager::Open(fav); });
    }
}

// ---- saver ----

void FavoriteSaver::CaptureInto(FavoriteData* target) {
    if (!target) return;
    // Only the parameters are replaced; the target's name, scene and song stay as they were. Old
    // entries must go first, because GetParam would find them before the new ones.
    target->sceneParams.clear();
    for (auto* go : engine::AllGameObjects(false))
        for (auto& c : go->components()) {
            // A component that is disabled or being destroyed contributes nothing.
            if (c->isDestroying() || !c->enabled()) continue;
            if (auto* provider = dynamic_cast<IFavoriteProvider*>(c.get())) {
                auto params = provider->GetFavoriteParams();
                target->sceneParams.insert(target->sceneParams.end(), params.begin(), params.end());
            }
        }
}

void FavoriteSaver::SaveToSlot() {
    // The range is tested before the slot is read, so a bad index never reaches the vector.
    if (saveToSlot < 0 || saveToSlot >= static_cast<int>(slots.size()) || !slots[saveToSlot]) {
        engine::Debug::LogWarning("[FavoriteSaver] No FavoriteData asset in slot " + std::to_string(saveToSlot), this);
        return;
    }
    CaptureInto(slots[saveToSlot]);
}

void FavoriteSaver::SaveToSlotRuntime(int slot) {
    // Does the same as SaveToSlot for a slot given by the caller, but ignores a bad or empty slot
    // without a warning.
    if (slot < 0 || slot >= static_cast<int>(slots.size()) || !slots[slot]) return;
    CaptureInto(slots[slot]);
}

FavoriteData* PendingFavoriteFor(int sceneIndex) {
    auto* manager = FavoriteManager::Instance();
    if (!manager || !manager->CurrentFavorite) return nullptr;
    // A favourite meant for another room is not handed out. Nothing is cleared here, so repeated
    // calls give the same answer while CurrentFavorite stays.
    if (manager->CurrentFavorite->sceneIndex != sceneIndex) return nullptr;
    return manager->CurrentFavorite;
}

void ApplyFavoriteBool(const FavoriteData& favorite, const char* key, bool& target) {
    // A missing key reads as "True" and switches the target on, whereas text that is neither true
    // nor false leaves the target unchanged.
    if (auto v = ParseFavoriteBool(favorite.GetParam(key, "True"))) target = *v;
}

void ApplyFavoriteNumber(const FavoriteData& favorite, const char* key, const char* fallback, float& target) {
    // The fallback replaces only a missing key. If the stored text is not a number, the target
    // keeps its value and the fallback is not tried.
    if (auto v = ParseFavoriteNumber(favorite.GetParam(key, fallback))) target = *v;
}

}  // namespace museum
