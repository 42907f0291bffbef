#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"
#include "services/favorites/authored_favorites.hpp"
#include "rooms/planets/favorite_applicators.hpp"
#include "rooms/voices/favorite_applicator.hpp"
#include "services/favorites/favorites.hpp"

using namespace engine;
using namespace museum;

namespace {

// Overwrites only the scene and the parameters of the named asset. Other fields, such as
// midiSongName or followerActive, are left for the test to set.
FavoriteData* Fav(const std::string& name, int scene, std::vector<SceneParam> params = {}) {
    auto* f = Assets::Get<FavoriteData>(name);
    f->sceneIndex = scene;
    f->sceneParams = std::move(params);
    return f;
}

// Hub (0) with the manager; Tonnetz (2), Zazuze-4Z (4) and cube dance (5) with their applicators;
// room 3 takes no favourites. The Tonnetz room has a song loader that the test lets finish.
struct Favorites : ::testing::Test {
    TestLoop loop;
    // Filled in by the room callbacks on each load, so they are meaningful only after room 2
    // (loader) or room 5 (the toggles) has been built, and must be read again after a reload.
    static inline LmdJsonLoader* loader = nullptr;
    static inline MyToggle* follower = nullptr;
    static inline MyToggle* onStrip = nullptr;

    void SetUp() override {
        // These settings are static and outlive a test, so each one starts from the same values.
        // Apart from showMajors they differ from what a favourite without parameters sets, which
        // is all four shown and mode 1, so applying the defaults is visible.
        DodovuPilotP4D::showPlanets = false;
        DodovuPilotP4D::showMinors = false;
        DodovuPilotP4D::showMajors = true;
        DodovuPilotP4D::showPBalls = false;
        DodovuPilotP4D::currentMode = 4;
        DodovuPilotP4D::forceRedraw = false;
        // Only the hub creates a manager. The other rooms rely on the one that survives the load.
        auto hub = [](Scene&) { GameObject::Create("Favourites")->AddComponent<FavoriteManager>(); };
        auto tonnetz = [](Scene&) {
            auto* go = GameObject::Create("Tonnetz");
            // IsLoaded is not set here; a test sets it when the data set should count as ready.
            loader = go->AddComponent<LmdJsonLoader>();
            auto song = std::make_shared<LmdSongData>();
            song->folderName = "Bach_Prelude";
            song->midiBytes = {0x4d, 0x54, 0x68, 0x64};
            loader->Songs.push_back(song);
            auto* app = go->AddComponent<FavoriteApplicator_Tonnetz>();
            app->visualizer = go->AddComponent<LmdTonnetzVisualizer>();
        };
        auto planets = [](Scene&) { GameObject::Create("Planets")->AddComponent<FavoriteApplicator_Planet4D>(); };
        auto cubes = [](Scene&) {
            auto* go = GameObject::Create("Cubes");
            auto* app = go->AddComponent<FavoriteApplicator_TonTrune>();
            follower = GameObject::Create("Follower")->AddComponent<MyToggle>();
            onStrip = GameObject::Create("OnStrip")->AddComponent<MyToggle>();
            // Both switches start opposite to what the cube dance favourite asks for, so a switch
            // that was not set shows up.
            follower->SetOn(false, false);
            onStrip->SetOn(true, false);
            app->followerToggle = follower;
            app->onStripToggle = onStrip;
            app->hamilMarnet = GameObject::Create("Hamil")->AddComponent<HamilMarnetController>();
        };
        // The position in this list is the build index, so the order must match the sceneIndex
        // values used by the tests.
        loop.start({{"0Main", hub}, {"1Room", [](Scene&) {}}, {"2Tonnetz", tonnetz}, {"3Room", [](Scene&) {}},
                    {"4Planets", planets}, {"5Cubes", cubes}});
        loop.step();
    }
    FavoriteManager& manager() { return *FavoriteManager::Instance(); }
    // The load happens at the end of the first frame; the other two give the new room's applicator
    // time to run.
    void open(FavoriteData* f) {
        FavoriteManager::Open(f);
        loop.step(3);
    }
};

TEST_F(Favorites, Planet4DWithoutParametersSetsDefaultsAndIsAppliedOnce) {
    open(Fav("Planets plain", 4));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
    EXPECT_TRUE(DodovuPilotP4D::showPlanets);
    EXPECT_TRUE(DodovuPilotP4D::showMinors);
    EXPECT_TRUE(DodovuPilotP4D::showMajors);
    EXPECT_TRUE(DodovuPilotP4D::showPBalls);
    EXPECT_EQ(DodovuPilotP4D::currentMode, 1);
    EXPECT_TRUE(DodovuPilotP4D::forceRedraw);
    // Applying uses the favourite up. That is why the reload below finds nothing to apply and
    // showPlanets keeps the false written by hand.
    EXPECT_EQ(manager().CurrentFavorite, nullptr);

    // Reloading the room does not apply it again.
    DodovuPilotP4D::showPlanets = false;
    SceneManager::LoadScene(4);
    loop.step(3);
    EXPECT_FALSE(DodovuPilotP4D::showPlanets);
}

TEST_F(Favorites, Planet4DParsesWordsAndLeavesBadValuesAlone) {
    open(Fav("Planets set", 4,
             {{"showPlanets", "false"}, {"showPlanets", "True"}, {"showMinors", " FALSE "},
              {"showMajors", "maybe"}, {"showPBalls", "1"}, {"showVoskMode", "True"}}));
    EXPECT_FALSE(DodovuPilotP4D::showPlanets);   // first occurrence wins
    EXPECT_FALSE(DodovuPilotP4D::showMinors);
    EXPECT_TRUE(DodovuPilotP4D::showMajors);     // unchanged
    // A list with unreadable entries does not bring in the defaults: those would have made
    // showPBalls true.
    EXPECT_FALSE(DodovuPilotP4D::showPBalls);    // unchanged
    // Still the mode from SetUp, not the 1 that an empty parameter list gives.
    EXPECT_EQ(DodovuPilotP4D::currentMode, 4);
}

TEST_F(Favorites, AFavouriteOfAnotherSceneStaysPending) {
    FavoriteData* planets = Fav("Planets pending", 4);
    // Set directly instead of through Open, so that a room other than the favourite's own can be
    // loaded while it waits.
    manager().CurrentFavorite = planets;
    SceneManager::LoadScene(2);
    loop.step(3);
    EXPECT_EQ(manager().CurrentFavorite, planets);
    // A room without an applicator leaves it too; the favourite's own room takes it.
    open(Fav("Room three", 3));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3);
    // Room 3 is this favourite's own scene, but with no applicator there nothing takes it.
    EXPECT_NE(manager().CurrentFavorite, nullptr);
    manager().CurrentFavorite = planets;
    SceneManager::LoadScene(4);
    loop.step(3);
    EXPECT_EQ(manager().CurrentFavorite, nullptr);
}

TEST_F(Favorites, OpeningWithoutFavouriteOrManagerDoesNothing) {
    FavoriteManager::Open(nullptr);
    loop.step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    // The step that follows lets the destruction finish; only then is Instance() null and Open
    // left without a manager.
    Destroy(manager().gameObject());
    loop.step();
    ASSERT_EQ(FavoriteManager::Instance(), nullptr);
    FavoriteManager::Open(Fav("Planets", 4));
    loop.step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
}

TEST_F(Favorites, SecondManagerRemovesItselfAndTheFirstSurvivesLoads) {
    FavoriteManager* first = FavoriteManager::Instance();
    GameObject::Create("Another")->AddComponent<FavoriteManager>();
    loop.step();
    SceneManager::LoadScene(3);
    loop.step(2);
    EXPECT_EQ(FavoriteManager::Instance(), first);
    // Room 3 creates no manager, so the one found is the first, carried over from the hub.
    EXPECT_EQ(FindObjectsOfType<FavoriteManager>().size(), 1u);
}

TEST_F(Favorites, TonnetzNumbersRoundTripInvariantAndTheSongWaitsForTheDataSet) {
    // A decimal-comma culture must not change the text of a favourite.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    SceneManager::LoadScene(2);
    loop.step(2);
    VodaviTonnetz::dMin0 = 10, VodaviTonnetz::dMin1 = 60, VodaviTonnetz::dMax0 = 200, VodaviTonnetz::dMax1 = 300;
    // The stale entry must be gone afterwards: a capture replaces the whole list instead of adding
    // to it.
    FavoriteData* captured = Fav("Tonnetz captured", 2, {{"stale", "x"}});
    FavoriteSaver::CaptureInto(captured);
    std::vector<std::string> values;
    for (auto& p : captured->sceneParams) values.push_back(p.key + "=" + p.value);
    // A point as decimal mark and one decimal place, whatever the locale, in the order the room
    // supplies them.
    EXPECT_EQ(values, (std::vector<std::string>{"dMin0=10.0", "dMin1=60.0", "dMax0=200.0", "dMax1=300.0"}));

    // Leaves the room and changes all four numbers, so that the values checked later can only come
    // from the opened favourite.
    SceneManager::LoadScene(0);
    loop.step(2);
    VodaviTonnetz::dMin0 = 1, VodaviTonnetz::dMin1 = 2, VodaviTonnetz::dMax0 = 3, VodaviTonnetz::dMax1 = 4;
    // Entry 3 is dMax1. Its text now ends in two letters O, so parsing fails and dMax1 keeps the 4
    // set above, while the other three are still applied.
    captured->sceneParams[3].value = "3OO";   // not a number: that one stays
    captured->midiSongName = "Bach_Prelude";
    LogCapture log;
    open(captured);
    // The locale belongs to the whole process. It stays German until the favourite has been
    // parsed, then goes back so later tests are not affected.
    std::setlocale(LC_ALL, "C");
    EXPECT_FLOAT_EQ(VodaviTonnetz::dMin0, 10.0f);
    EXPECT_FLOAT_EQ(VodaviTonnetz::dMin1, 60.0f);
    EXPECT_FLOAT_EQ(VodaviTonnetz::dMax0, 200.0f);
    EXPECT_FLOAT_EQ(VodaviTonnetz::dMax1, 4.0f);
    // The favourite is already used up although its song has not started; the wait for the data
    // set does not depend on CurrentFavorite.
    EXPECT_EQ(manager().CurrentFavorite, nullptr);
    loop.step(5);
    EXPECT_FALSE(log.contains("[LmdTonnetzVisualizer] PlaySong: Bach_Prelude"));   // the data set is still loading
    // This loader is the one from the room that open() just built, not from the first visit.
    loader->IsLoaded = true;
    loop.step(5);
    // No MIDI player in this scene: nothing to wait for, and nothing that could play it.
    EXPECT_TRUE(log.contains("[LmdTonnetzVisualizer] PlaySong: Bach_Prelude"));
    EXPECT_TRUE(log.contains("[LmdTonnetzVisualizer] MidiSongPlayer null."));
}

TEST_F(Favorites, UnknownSongIsWarnedAbout) {
    LogCapture log;
    FavoriteData* f = Fav("Tonnetz unknown song", 2);
    f->midiSongName = "bach_prelude";   // names compare exactly
    open(f);
    // The song list can only be searched once the data set counts as loaded, so the message is
    // expected after this.
    loader->IsLoaded = true;
    loop.step(3);
    EXPECT_TRUE(log.contains("[FavoriteApplicator_Tonnetz] Song not found: bach_prelude"));
}

TEST_F(Favorites, CubeDanceSetsSwitchesSilentlyThenPlaysNextFrame) {
    int notified = 0;
    FavoriteData* f = Fav("Cube dance", 5);
    f->followerActive = true;
    f->playerOnStrip = false;
    LogCapture log;
    // Not open(): the listener has to go in between the load and the moment the applicator sets
    // the switches, and open() would step past both.
    FavoriteManager::Open(f);
    loop.step();   // the load happens at the end of this frame
    follower->onValueChanged.AddListener([&](bool) { ++notified; });
    loop.step(3);
    EXPECT_TRUE(follower->IsOn);
    EXPECT_FALSE(onStrip->IsOn);
    // The switch went from off to on without calling its listeners.
    EXPECT_EQ(notified, 0);
    // The controller has no video player here, so this message is the sign that it was told to
    // play.
    EXPECT_TRUE(log.contains("[HamilMarnetController] VideoPlayer not assigned."));
}

TEST(FavoriteSaverSlots, MissingOrEmptySlotsCaptureNothing) {
    TestLoop loop;
    FavoriteSaver* saver = nullptr;
    // The saver's room has build index 0 in this list, despite its name. What gets captured
    // depends on the providers present, here the Planet4D applicator.
    loop.start({{"4Planets", [&](Scene&) {
                     auto* go = GameObject::Create("Saver");
                     saver = go->AddComponent<FavoriteSaver>();
                     go->AddComponent<FavoriteApplicator_Planet4D>();
                 }},
                {"5Room", [](Scene&) {}}});
    loop.step();
    FavoriteData* slot1 = Fav("Slot one", 4, {{"old", "1"}});
    saver->slots[1] = slot1;
    // -1 is no valid index, and no asset was put in 0 or 3. SaveToSlot reports each of them once;
    // the count staying at 1 after SaveToSlotRuntime shows that the second call adds no message.
    for (int bad : {-1, 0, 3}) {
        LogCapture log;
        saver->saveToSlot = bad;
        saver->SaveToSlot();
        EXPECT_TRUE(log.contains("[FavoriteSaver] No FavoriteData asset in slot " + std::to_string(bad))) << bad;
        saver->SaveToSlotRuntime(bad);   // silent
        EXPECT_EQ(log.count("[FavoriteSaver]"), 1) << bad;
    }
    // The failed saves left the old entry of slot 1 alone.
    EXPECT_EQ(slot1->sceneParams.size(), 1u);
    saver->SaveToSlotRuntime(1);
    // Asserted, because entry 4 is read next. The five captured parameters have replaced the old
    // one.
    ASSERT_EQ(slot1->sceneParams.size(), 5u);
    EXPECT_EQ(slot1->sceneParams[4].key, "showVoskMode");
    // Capturing leaves sceneIndex as it was: still 4, although the active scene is number 0.
    EXPECT_EQ(slot1->sceneIndex, 4);

    // No providers: the parameters are emptied.
    SceneManager::LoadScene(1);
    loop.step(2);
    FavoriteSaver::CaptureInto(slot1);
    EXPECT_TRUE(slot1->sceneParams.empty());
}

TEST(FavoriteOpeners, ButtonCardsAndTriggerOpenTheirFavourite) {
    TestLoop loop;
    ExploreTabController* tab = nullptr;
    MuseumTrigger* trigger = nullptr;
    FavoriteButton* button = nullptr;
    ui::Text* buttonLabel = nullptr;
    loop.start({{"0Main",
                 [&](Scene&) {
                     GameObject::Create("Favourites")->AddComponent<FavoriteManager>();
                     auto* card = GameObject::Create("Card");
                     card->AddComponent<ui::Image>();   // the card's own background
                     card->AddComponent<ui::Button>();
                     GameObject::Create("Thumbnail", card->transform())->AddComponent<ui::Image>();
                     GameObject::Create("Title", card->transform())->AddComponent<ui::Text>();
                     GameObject::Create("Description", card->transform())->AddComponent<ui::Text>();
                     // The card is only a template for the tab to copy, so it is switched off and
                     // does not show up itself.
                     card->SetActive(false);
                     tab = GameObject::Create("Explore")->AddComponent<ExploreTabController>();
                     tab->cardPrefab = card;
                     tab->gridRoot = GameObject::Create("Grid")->transform();
                     // The null in the middle gets no card. Three entries give two cards, and
                     // cards()[1] belongs to favorites[2].
                     tab->favorites = {Fav("Tonnetz calm", 2), nullptr, Fav("Planets", 4)};
                     tab->favorites[0]->displayName = "Calm Tonnetz";
                     tab->favorites[0]->description = "Soft fades";
                     tab->favorites[0]->thumbnail = Sprite::Create(std::make_shared<Texture2D>(4, 4), 4);
                     auto* obj = GameObject::Create("Museum object");
                     auto* xri = obj->AddComponent<xr::XRInteractable>();
                     trigger = obj->AddComponent<MuseumTrigger>();
                     trigger->_xrInteractable = xri;
                     trigger->favorite = Fav("Cube dance", 5);
                     button = GameObject::Create("Fav button")->AddComponent<FavoriteButton>();
                     buttonLabel = GameObject::Create("Label")->AddComponent<ui::Text>();
                     button->label = buttonLabel;
                     // Shared with the tab's last card, so the displayName set next is seen by
                     // both.
                     button->favorite = tab->favorites[2];
                     button->favorite->displayName = "Planets";
                 }},
                {"1Room", [](Scene&) {}}, {"2Tonnetz", [](Scene&) {}}, {"3Room", [](Scene&) {}},
                {"4Planets", [](Scene&) {}}, {"5Cubes", [](Scene&) {}}});
    loop.step();
    ASSERT_EQ(tab->cards().size(), 2u);
    // Texts come in the order the children were created: title first, then description.
    auto texts = tab->cards()[0]->GetComponentsInChildren<ui::TextBase>(true);
    EXPECT_EQ(texts[0]->text, "Calm Tonnetz");
    EXPECT_EQ(texts[1]->text, "Soft fades");
    EXPECT_EQ(buttonLabel->text, "Planets");
    // The thumbnail goes to the child picture, not the card's background; a favourite without
    // one shows no picture box.
    auto* back = tab->cards()[0]->GetComponent<ui::Image>();
    auto* thumb0 = tab->cards()[0]->transform()->Find("Thumbnail")->gameObject()->GetComponent<ui::Image>();
    auto* thumb1 = tab->cards()[1]->transform()->Find("Thumbnail")->gameObject()->GetComponent<ui::Image>();
    EXPECT_EQ(back->sprite, nullptr);
    EXPECT_EQ(thumb0->sprite, tab->favorites[0]->thumbnail);
    EXPECT_TRUE(thumb0->enabled());
    EXPECT_FALSE(thumb1->enabled());

    // Three openers run within one frame. Each replaces CurrentFavorite at once, but no load has
    // happened yet, so the last one, the trigger with scene 5, decides which room the next step
    // opens.
    tab->cards()[0]->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(FavoriteManager::Instance()->CurrentFavorite, tab->favorites[0]);
    button->Load();
    EXPECT_EQ(FavoriteManager::Instance()->CurrentFavorite, tab->favorites[2]);
    trigger->_xrInteractable->Select(nullptr);
    EXPECT_EQ(FavoriteManager::Instance()->CurrentFavorite->sceneIndex, 5);
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 5);
}

// Every shipped favourite names a room that takes favourites, and its values read back.
TEST(AuthoredFavorites, NameFavouriteRoomsAndParse) {
    auto favs = AuthoredFavorites();
    ASSERT_FALSE(favs.empty());
    for (FavoriteData* f : favs) {
        EXPECT_TRUE(f->sceneIndex == 2 || f->sceneIndex == 4 || f->sceneIndex == 5) << f->displayName;
        EXPECT_FALSE(f->displayName.empty());
        for (auto& p : f->sceneParams) {
            // Room 2 stores numbers, rooms 4 and 5 store true or false, so the scene decides which
            // parser must accept the value.
            bool ok = f->sceneIndex == 2 ? ParseFavoriteNumber(p.value).has_value() : ParseFavoriteBool(p.value).has_value();
            EXPECT_TRUE(ok) << f->displayName << " " << p.key << "=" << p.value;
        }
    }
}

// Every song a shipped favourite names is a playable song of the data set the build generates.
TEST(AuthoredFavorites, NameOnlySongsOfTheGeneratedDataSet) {
    auto text = File::ReadAllText(LmdJsonLoader::DataSetRoot() + "/index.json");
    ASSERT_TRUE(text) << "the build generates the data set";
    ZelmIndexWrapper index;
    ASSERT_TRUE(ParseIndexText(*text, index).ok());
    int named = 0;
    for (FavoriteData* f : AuthoredFavorites()) {
        // A favourite without a song is fine; only named songs are looked up.
        if (f->midiSongName.empty()) continue;
        ++named;
        EXPECT_TRUE(f->sceneIndex == 2 || f->sceneIndex == 4) << f->displayName;
        // The song name is compared with the folder name in the index, exactly and with case.
        auto entry = std::find_if(index.items.begin(), index.items.end(),
                                  [&](const ZelmIndexEntry& e) { return e.short_folder == f->midiSongName; });
        ASSERT_NE(entry, index.items.end()) << f->displayName << " names " << f->midiSongName;
        ZelmManifest manifest;
        auto m = File::ReadAllText(LmdJsonLoader::DataSetRoot() + "/" + entry->short_folder + "/manifest.json");
        // A missing manifest file fails here before its text is used.
        ASSERT_TRUE(m && ParseManifestText(*m, manifest).ok());
        EXPECT_TRUE(manifest.midi_playable) << f->midiSongName;
    }
    // Keeps the loop from passing with nothing checked. Adding or removing a shipped favourite
    // with a song means changing this number.
    EXPECT_EQ(named, 4) << "the favourites of the Tonnetz and Zazuze-4Z rooms";
}

}  // namespace
