#pragma once
// The Rubik room's manager. Every frame it finds the face on top (the marker that the sphere
// above the cube touches, `Vodavi::rubikFaceTopName`), counts the pitch classes written on that
// face's facelets and sounds one looping tone per pitch class present, as loud as the note is
// frequent there (proportional) or all alike (shared). It switches the note texts shown on the
// facelets between five options, plays a random sequence of turns followed by its undoing
// (forward turns as fast as they settle, backward ones one per tick with a fill sound), turns
// the whole cube by buttons, reloads the room on reset, and writes its readouts to line 15 of
// the debug overlay.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/others/rubik/cube_state.hpp"

namespace museum {

class ReadCube;

class GameManagerRubik : public engine::Component {
public:
    static constexpr int kOptionCount = 5;
    static constexpr int kDebugLine = 15;

    // Scene settings.
    engine::Ref<engine::GameObject> cubeTarget;   // the orientation the big cube follows
    engine::Ref<engine::GameObject> keyboard;     // twelve children: how often pitch class k is on top
    engine::Ref<engine::AudioSource> asGui;       // interface sounds
    std::shared_ptr<engine::AudioClip> acSClick, acError, acFill;
    std::vector<engine::Ref<engine::ui::Button>> rightFaceButtons;   // whole-cube buttons
    std::vector<std::string> rightFaceMoveNames;                     // "X+", ... for each
    engine::Ref<engine::ui::TextBase> optionTextInGui;
    int optionNr = 0;
    engine::Ref<engine::ui::TextBase> textFaceUp;   // the twelve tone flags
    int nbOfRandomMoves = 22;
    bool startRandom = false;
    float dtTick = 2;   // seconds between two backward turns
    std::vector<engine::Ref<engine::AudioSource>> FaceUpAs;   // the tone of pitch class k at k
    bool listeningProportional = true;
    float maxVolume = 50;   // percent
    bool debClick = false;

    // Run-time state.
    std::vector<std::string> allMoves;
    std::array<std::string, kOptionCount> faceText{"Do ré mi ... ", " A B C D ...", "0 1 2 3 ...", "* none *",
                                                   "(debug)"};
    std::array<std::string, kOptionCount> faceTag{"RubikText", "RubikTextEn", "RubikTextNoteNr", "", "RubikTextFaceNr"};
    // Fourteen pairs of a move and its inverse; the side turns once, the four others three times.
    std::vector<std::string> allMovesForPlayback{"U", "U'", "D", "D'", "L", "L'", "R", "R'", "F", "F'", "B", "B'",
                                                 "L", "L'", "R", "R'", "F", "F'", "B", "B'",
                                                 "L", "L'", "R", "R'", "F", "F'", "B", "B'"};
    std::vector<std::string> movesForward, movesBackward;
    float nextTime = 0;
    std::array<bool, 12> toneIsActive{};
    std::array<int, 12> toneNbOccurences{};
    std::string rubikFaceTopName = "Up";

    // Six moves drawn by `Shuffle` and the forward turns of the last random-then-back; the
    // room plays neither from here.
    static inline std::vector<std::string> moveList;

    void Start() override;
    void Update() override;

    // The room's buttons and switches.
    void RandomClicked();
    void ResetClicked();
    void OptionPClicked();
    void OptionMClicked();
    void SetCubeSizeClick(int size);
    void DebClick() { debClick = true; }
    void toggleListeningMode(bool on) { listeningProportional = on; }
    void RotateBigCubeClick(const std::string& rAxis);
    void Shuffle();

    void UpdateTextsVisibility();
    void WhoIsUp();
    void WhoIsUpOldOk();
    void RandomThenBack();
    void DoMove(const std::string& move);

    int activeToneCount() const;

private:
    void OnRightFaceButtonClicked(const std::string& moveName) { RotateBigCubeClick(moveName); }
    void setTones();
    void play(const std::shared_ptr<engine::AudioClip>& clip);
    static void line(const std::string& text);

    engine::Ref<CubeState> cubeState;
    engine::Ref<ReadCube> readCube;
    std::string readout_, on_;   // the readouts, written again every frame into their own storage
};

}  // namespace museum
