/*
 * Builds the list of preset room visits that the explore tab turns into cards. Each entry fills a
 * FavoriteData asset with its scene, its player and follower flags, its room parameters and, where
 * given, a song. Parameters are stored as text, in the forms that ParseFavoriteBool and
 * ParseFavoriteNumber read back.
 */
#include "services/favorites/authored_favorites.hpp"

#include <string>

namespace museum {

namespace {

FavoriteData* Make(const std::string& name, const std::string& description, int scene, const std::string& sceneName,
                   bool follower, bool onStrip, std::vector<SceneParam> params, const std::string& song = "") {
    // The asset is looked up by name, so each entry needs a name of its own. Every field assigned
    // below is overwritten on each call.
    auto* f = engine::Assets::Get<FavoriteData>("Favorite " + name);
    f->displayName = name;
    f->description = description;
    f->sceneIndex = scene;
    f->sceneName = sceneName;
    f->followerActive = follower;
    f->playerOnStrip = onStrip;
    f->sceneParams = std::move(params);
    f->midiSongName = song;
    return f;
}

}  // namespace

// The number, not the scene name, decides which room opens: LoadFavorite loads by it and
// PendingFavoriteFor compares it. The cube dance entries carry no parameters or song and differ in
// their settings only by whether the player rides on the strip.
std::vector<FavoriteData*> AuthoredFavorites() {
    return {
        Make("Tonnetz Close Up", "The near triads fade in early", 2, "2Tonnetz", true, false,
             {{"dMin0", "5.0"}, {"dMin1", "30.0"}, {"dMax0", "120.0"}, {"dMax1", "200.0"}}, "Fifths_Wheel"),
        Make("Tonnetz Wide View", "The whole lattice at once", 2, "2Tonnetz", false, false,
             {{"dMin0", "10.0"}, {"dMin1", "60.0"}, {"dMax0", "400.0"}, {"dMax1", "600.0"}}, "Riemann_Steps"),
        Make("Planet 4D Chords", "Minor and major chords without planets", 4, "4Planet4D", true, false,
             {{"showPlanets", "False"}, {"showMinors", "True"}, {"showMajors", "True"}, {"showPBalls", "False"},
              {"showVoskMode", "False"}},
             "Borrowed_Light"),
        Make("Hexatonic Graph", "The planets on the hexatonic graph", 4, "4Planet4D", true, false,
             {{"showPlanets", "True"}, {"showMinors", "True"}, {"showMajors", "True"}, {"showPBalls", "True"},
              {"showVoskMode", "True"}},
             "Riemann_Steps"),
        Make("Cube Dance Ride", "Ride along the cube dance", 5, "5CubeDance", true, true, {}),
        Make("Cube Dance Watch", "Watch the dance from outside", 5, "5CubeDance", true, false, {}),
    };
}

}  // namespace museum
