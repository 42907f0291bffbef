#pragma once
// Favourites: a data asset that reopens a room in a prepared state. The persistent manager
// remembers the chosen favourite and loads its scene; the room's applicator reads it once
// at start and forgets it. Opening ways: a card of the explore tab, a favourite button, a
// museum object (mouse click or headset select). The saver captures a room's present state
// back into an asset (in memory only) from every component that provides parameters.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "engine/xr/rig.hpp"

namespace museum {

struct SceneParam {
    std::string key;
    std::string value;
};

// Text of parameter values: booleans "True"/"False", numbers with one decimal written
// culture-invariant ("10.0"), so that a favourite reads back the same on every machine.
std::string FavoriteBoolText(bool v);
std::string FavoriteNumberText(float v);
// Case-insensitive "True"/"False" with blanks around; none otherwise.
std::optional<bool> ParseFavoriteBool(const std::string& text);
// An invariant decimal number with blanks around; none otherwise.
std::optional<float> ParseFavoriteNumber(const std::string& text);

class FavoriteData : public engine::ScriptableObject {
public:
    std::string displayName;
    std::string description;
    std::shared_ptr<engine::Sprite> thumbnail;
    int sceneIndex = 0;
    std::string sceneName;   // for the author only
    bool autoFly = false;    // left to each room
    bool followerActive = false;
    bool playerOnStrip = false;
    std::string midiSongName;   // folder name of a song of the data set, "" for none
    std::vector<SceneParam> sceneParams;

    // The value of the first parameter with exactly this key, else the fallback.
    std::string GetParam(const std::string& key, const std::string& fallback) const;
};

class IFavoriteProvider {
public:
    virtual ~IFavoriteProvider() = default;
    // A new list describing the room's present state.
    virtual std::vector<SceneParam> GetFavoriteParams() = 0;
};

class FavoriteManager : public engine::Component {
public:
    static FavoriteManager* Instance() { return _instance.get(); }
    FavoriteData* CurrentFavorite = nullptr;

    // Remembers the favourite and loads its scene in place of the current one.
    void LoadFavorite(FavoriteData* favorite);
    void ClearFavorite() { CurrentFavorite = nullptr; }
    // The way every opener goes: nothing happens without a favourite or a manager.
    static void Open(FavoriteData* favorite);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<FavoriteManager> _instance;
};

// For the rooms' favourite applicators, which run once when their scene starts: the pending
// favourite when it is for this scene index, else none (a favourite of another scene stays
// pending for its own room).
FavoriteData* PendingFavoriteFor(int sceneIndex);
// A parameter of the favourite laid over `target` when it reads as a bool (or a number);
// a missing key reads as `fallback`, an unreadable value leaves `target` alone.
void ApplyFavoriteBool(const FavoriteData& favorite, const char* key, bool& target);
void ApplyFavoriteNumber(const FavoriteData& favorite, const char* key, const char* fallback, float& target);

class FavoriteButton : public engine::Component {
public:
    FavoriteData* favorite = nullptr;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::TextBase> label;
    void Load() { FavoriteManager::Open(favorite); }
    void Start() override;
};

class MuseumTrigger : public engine::Component, public engine::MouseEvents {
public:
    FavoriteData* favorite = nullptr;
    engine::Ref<engine::GameObject> hoverLabel;   // optional; not used here
    engine::Ref<engine::xr::XRInteractable> _xrInteractable;
    void Activate() { FavoriteManager::Open(favorite); }
    void Awake() override;
    void OnDestroy() override;
    void OnMouseDown() override { Activate(); }

private:
    std::uint64_t _selectListener = 0;
};

class FavoriteSaver : public engine::Component {
public:
    std::vector<FavoriteData*> slots = {nullptr, nullptr, nullptr};
    int saveToSlot = 0;
    // The editor command "Save Current State to Slot".
    void SaveToSlot();
    // Silently ignores a slot that does not exist or is empty.
    void SaveToSlotRuntime(int slot);
    // Replaces the target's parameters with those of every active provider of the loaded scenes.
    static void CaptureInto(FavoriteData* target);
};

// The explore tab: one card per favourite under the grid root, each opening its favourite.
class ExploreTabController : public engine::Component {
public:
    std::vector<FavoriteData*> favorites;
    engine::Ref<engine::GameObject> cardPrefab;
    engine::Ref<engine::Transform> gridRoot;
    void Start() override;
    const std::vector<engine::Ref<engine::GameObject>>& cards() const { return _cards; }

private:
    std::vector<engine::Ref<engine::GameObject>> _cards;
};

}  // namespace museum
