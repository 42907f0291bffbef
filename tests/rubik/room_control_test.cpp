// The room's control: the notes written on the facelets, the face on top and its tones, the
// text options, the whole-cube buttons, random-then-back, and the solver's answer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/records/vodavi.hpp"
#include "rubik_fixture.hpp"

using namespace rubiktest;

namespace {

GameManagerRubik* Manager() { return FindObjectOfType<GameManagerRubik>(); }

std::string TextOn(RubikRoom& room, const std::string& facelet, const char* suffix) {
    GameObject* f = room.facelet(facelet);
    for (Transform* t : f->transform()->children())
        if (t->gameObject()->name().ends_with(suffix) && t->gameObject()->name().size() > 4) {
            const std::string& n = t->gameObject()->name();
            const bool plain = std::string(suffix).empty();
            if (plain && (n.ends_with("En") || n.ends_with("Nr"))) continue;
            return t->gameObject()->GetComponent<TextMesh>()->text();
        }
    return "?";
}

// Power of one frequency in the left channel of interleaved stereo (Goertzel).
double Power(const std::vector<float>& d, double hz) {
    const double w = 2 * M_PI * hz / 48000, k = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < d.size(); i += 2) {
        const double s0 = d[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(d.size());
}

// The loudness of a pitch class in a stretch of sound: its octaves from 65 Hz to 2 kHz, where
// the Shepard tones have their partials.
double PitchClassPower(const std::vector<float>& d, int pc) {
    double p = 0;
    for (double hz = 440.0 * std::pow(2.0, (pc - 9) / 12.0) / 4; hz < 2100; hz *= 2) p += Power(d, hz);
    return p;
}

// Steps the room `frames` frames, rendering each frame's sound as the device would.
std::vector<float> StepAndListen(RubikRoom& room, int frames) {
    std::vector<float> all;
    for (int i = 0; i < frames; ++i) {
        room.loop.step();
        std::vector<float> block = AudioSystem::Get().Render(800);
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

float Peak(const std::vector<float>& d) {
    float m = 0;
    for (float v : d) m = std::max(m, std::abs(v));
    return m;
}

// Turns the whole cube until the sphere names `face` as the top one.
void BringOnTop(RubikRoom& room, const std::string& button, const std::string& face) {
    Manager()->RotateBigCubeClick(button);
    ASSERT_TRUE(room.loop.runUntil([&] { return Vodavi::rubikFaceTopName == face; }, 600)) << button;
    room.loop.step(2);
}

}  // namespace

TEST(RubikControl, EveryFaceletCarriesItsNoteInFourNotationsAndThePiecesNeverLackAText) {
    LogCapture log;
    RubikRoom room;
    EXPECT_TRUE(log.contains("Init Texts"));
    EXPECT_FALSE(log.contains(" has no Text"));
    EXPECT_TRUE(FindObjectOfType<CreateRubikTexts>()->initDone);
    // The front's lower left corner (piece FLD): F sharp, position 200.
    EXPECT_EQ(TextOn(room, "F7", ""), "Fa#");
    EXPECT_EQ(TextOn(room, "F7", "En"), "F#");
    EXPECT_EQ(TextOn(room, "F7", "NoteNr"), "6");
    EXPECT_EQ(TextOn(room, "F7", "FaceNr"), "200");
    // The right face's upper left (FRU): B, pitch class 11.
    EXPECT_EQ(TextOn(room, "R1", "NoteNr"), "11");
    EXPECT_EQ(TextOn(room, "R1", ""), "Si");
    // A piece that is not there gets no text and a warning.
    FindObjectOfType<CreateRubikTexts>()->SetTextToObject("XYZ", "TextUp", "Do");
    EXPECT_TRUE(log.contains("XYZ has no Text"));
    FindObjectOfType<CreateRubikTexts>()->SetTextToObject("F", "TextUp", "Do");
    EXPECT_TRUE(log.contains("F has no Text"));
}

TEST(RubikControl, TheSolvedTopSoundsFiveFsTwoAsADAndAnEProportionallyOrSharedAndTheKeysShowIt) {
    RubikRoom room;
    GameManagerRubik* m = Manager();
    room.loop.step(2);
    EXPECT_EQ(Vodavi::rubikFaceTopName, "Up");
    const std::array<int, 12> counts{0, 0, 1, 0, 1, 5, 0, 0, 0, 2, 0, 0};
    EXPECT_EQ(m->toneNbOccurences, counts);
    const std::array<float, 12> proportional{0, 0, 0.0556f, 0, 0.0556f, 0.2778f, 0, 0, 0, 0.1111f, 0, 0};
    for (int k = 0; k < 12; ++k) {
        AudioSource* s = m->FaceUpAs[k].get();
        EXPECT_EQ(s->enabled(), counts[k] > 0) << k;
        if (counts[k]) {
            EXPECT_NEAR(s->volume, proportional[k], 1e-4f) << k;
        }
        const std::string key = m->keyboard->transform()->GetChild(k)->gameObject()->GetComponentInChildren<ui::TextBase>(true)->text;
        EXPECT_EQ(key, counts[k] ? std::to_string(counts[k]) : ".") << k;
    }
    EXPECT_TRUE(m->FaceUpAs[5]->isPlaying());
    EXPECT_EQ(m->textFaceUp->text.substr(0, 26), "0: False\n1: False\n2: True\n");
    m->toggleListeningMode(false);
    room.loop.step();
    for (int k : {2, 4, 5, 9}) EXPECT_NEAR(m->FaceUpAs[k]->volume, 0.125f, 1e-6f) << k;
    EXPECT_EQ(m->activeToneCount(), 4);
}

TEST(RubikControl, AnotherFaceOnTopSoundsItsOwnNotesAndTheSoundHoldsThem) {
    AudioSystem::Install(AudioOutput::Offline);
    RubikRoom room;
    GameManagerRubik* m = Manager();
    room.loop.step(2);
    // "X+" turns about the forward axis: the back comes on top. Its notes: E three times,
    // G twice... as the table has them.
    BringOnTop(room, "X+", "Back");
    std::array<int, 12> back{};
    for (const RubikNote& n : kRubikNotes)
        if (std::string(n.face) == "Back") ++back[static_cast<std::size_t>(std::stoi(n.number))];
    EXPECT_EQ(m->toneNbOccurences, back);
    EXPECT_NEAR(m->FaceUpAs[4]->volume, 0.5f * back[4] / 9, 1e-4f);
    EXPECT_FALSE(m->FaceUpAs[5]->enabled());   // F, all over the top, is gone
    // What comes out: E, G, E flat and F sharp, and no F, A or D.
    const std::vector<float> sound = StepAndListen(room, 30);
    double quietest = 1e9, loudest = 0;
    for (int pc = 0; pc < 12; ++pc) {
        const double p = PitchClassPower(sound, pc);
        if (back[static_cast<std::size_t>(pc)]) quietest = std::min(quietest, p);
        else loudest = std::max(loudest, p);
    }
    EXPECT_GT(quietest, 20 * loudest);
    // "Z-" from there: the front comes up.
    Manager()->RotateBigCubeClick("X-");
    BringOnTop(room, "Z-", "Left");
    std::array<int, 12> left{};
    for (const RubikNote& n : kRubikNotes)
        if (std::string(n.face) == "Left") ++left[static_cast<std::size_t>(std::stoi(n.number))];
    EXPECT_EQ(m->toneNbOccurences, left);
    // Shared mode: the three notes of the left face alike.
    m->toggleListeningMode(false);
    room.loop.step();
    for (int k : {2, 5, 9}) EXPECT_NEAR(m->FaceUpAs[k]->volume, 0.5f / 3, 1e-6f);
}

TEST(RubikControl, NumberTextsOutsideTheTwelveAndOtherTopNamesAreHandledSafely) {
    RubikRoom room;
    GameManagerRubik* m = Manager();
    room.loop.step(2);
    // Numbers that are no pitch class are left out; a name that is no marker counts the top.
    for (const char* facelet : {"U1", "U2", "U3"}) {
        GameObject* f = room.facelet(facelet);
        f->transform()->Find("TextUpNoteNr")->gameObject()->GetComponent<TextMesh>()->setText(facelet[1] == '1' ? "12" : facelet[1] == '2' ? "-1" : "x");
    }
    Vodavi::rubikFaceTopName = "Somewhere";
    m->WhoIsUp();
    const std::array<int, 12> counts{0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0};   // U1's A, U2's D, U3's E gone
    EXPECT_EQ(m->toneNbOccurences, counts);
}

TEST(RubikControl, TheOptionButtonsGoRoundAllFiveOptionsAndHiddenNumbersStillCount) {
    RubikRoom room;
    GameManagerRubik* m = Manager();
    auto shown = [](const char* tag) {
        int n = 0;
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) n += go->GetComponent<TextMesh>()->enabled();
        return n;
    };
    const std::array<const char*, 5> tags{"RubikText", "RubikTextEn", "RubikTextNoteNr", "", "RubikTextFaceNr"};
    auto expectOption = [&](int option) {
        EXPECT_EQ(m->optionNr, option);
        EXPECT_EQ(m->optionTextInGui->text, m->faceText[option]);
        for (int i = 0; i < 5; ++i)
            if (*tags[i]) {
                EXPECT_EQ(shown(tags[i]), i == option ? 54 : 0) << option << " " << tags[i];
            }
        // Each text stays active, so the numbers count under every option.
        EXPECT_EQ(m->toneNbOccurences[5], 5) << option;
    };
    expectOption(0);
    for (int option : {1, 2, 3, 4, 0}) {
        m->OptionPClicked();
        expectOption(option);
    }
    EXPECT_EQ(Vodavi::debAddTxt[15].rfind("Option P Clicked*:", 0), 0u);
    for (int option : {4, 3, 2, 1, 0}) {
        m->OptionMClicked();
        expectOption(option);
    }
    m->optionNr = 9;
    m->UpdateTextsVisibility();
    EXPECT_EQ(m->optionNr, 0);
}

TEST(RubikControl, EachWholeCubeButtonTurnsTheTargetAQuarterAboutItsMappedAxis) {
    RubikRoom room;
    LogCapture log;
    GameManagerRubik* m = Manager();
    Transform* target = room.target()->transform();
    struct Case {
        const char* name;
        Vector3 axis;
        float angle;
    };
    // In the order of the menu's buttons.
    const Case cases[] = {{"X+", {0, 0, 1}, 90}, {"Y+", {0, 1, 0}, 90}, {"Z+", {1, 0, 0}, 90},
                          {"X-", {0, 0, 1}, -90}, {"Y-", {0, 1, 0}, -90}, {"Z-", {1, 0, 0}, -90}};
    ASSERT_EQ(m->rightFaceButtons.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        target->setRotation(QuaternionIdentity());
        ASSERT_EQ(m->rightFaceMoveNames[i], cases[i].name);
        m->rightFaceButtons[i]->onClick.Invoke();   // the menu's button
        EXPECT_NEAR(TurnAngle(target->rotation(), AngleAxis(cases[i].angle, cases[i].axis)), 0, 0.01f) << cases[i].name;
    }
    // About the target's own axes: after Y+, X+ turns about the turned forward axis.
    target->setRotation(QuaternionIdentity());
    m->RotateBigCubeClick("Y+");
    m->RotateBigCubeClick("X+");
    EXPECT_NEAR(TurnAngle(target->rotation(), AngleAxis(90, Vec3::up) * AngleAxis(90, Vec3::forward)), 0, 0.01f);
    // Too short a name turns nothing.
    const Quaternion before = target->rotation();
    for (const char* bad : {"X", "", "R"}) m->RotateBigCubeClick(bad);
    EXPECT_EQ(target->rotation(), before);
    EXPECT_TRUE(log.contains("[GameManagerRubik] RotateBigCubeClick ignored — expected 2-char axis+sign (e.g. \"X+\"), got 'R'"));
    EXPECT_EQ(log.count("RotateBigCubeClick ignored"), 3);
    // The debug request turns the target a quarter about its own x.
    target->setRotation(QuaternionIdentity());
    m->DebClick();
    room.loop.step();
    EXPECT_NEAR(TurnAngle(target->rotation(), AngleAxis(90, Vec3::right)), 0, 0.01f);
    EXPECT_FALSE(m->debClick);
}

TEST(RubikControl, RandomThenBackUndoesItsTurnsInReverseOneTickApartEachWithTheFill) {
    AudioSystem::Install(AudioOutput::Offline);
    RubikRoom room;
    room.setTurnSpeed(600);
    GameManagerRubik* m = Manager();
    m->maxVolume = 0;   // the tones silent: what sounds is the interface
    std::vector<float> turns;   // when each backward turn started
    m->nbOfRandomMoves = 6;
    m->RandomClicked();
    StepAndListen(room, 1);
    // The first forward turn started in the same frame; the list of all six is kept.
    const std::vector<std::string> forward = GameManagerRubik::moveList;
    ASSERT_EQ(forward.size(), 6u);
    EXPECT_EQ(m->movesForward, std::vector<std::string>(forward.begin() + 1, forward.end()));
    std::vector<std::string> inverted;
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) {
        const cube::Move mv = cube::inverse(*cube::parseMove(*it));
        inverted.push_back(cube::moveName(mv));
    }
    EXPECT_EQ(m->movesBackward, inverted);
    // A click while the sequence runs is refused.
    const std::size_t backward = m->movesBackward.size();
    m->RandomClicked();
    room.loop.step();
    EXPECT_FALSE(m->startRandom);
    EXPECT_EQ(m->movesBackward.size(), backward);
    // The forward turns play as fast as they settle; the cube is then scrambled.
    for (int i = 0; i < 2000 && !(m->movesForward.empty() && !CubeState::Busy()); ++i) StepAndListen(room, 1);
    ASSERT_TRUE(m->movesForward.empty());
    std::string forwardText;
    for (const auto& mv : forward) forwardText += mv + " ";
    EXPECT_EQ(room.Read(), ModelAfter(forwardText));
    // Then one backward turn a tick, each with the fill, and silence between.
    std::size_t left = m->movesBackward.size();
    StepAndListen(room, 1);
    while (!m->movesBackward.empty()) {
        // The fill rings for well under a second; the last half second before a tick is silent.
        std::vector<float> peaks;
        while (m->movesBackward.size() == left && peaks.size() < 400) peaks.push_back(Peak(StepAndListen(room, 1)));
        float quiet = 0;
        for (std::size_t i = peaks.size() > 30 ? peaks.size() - 30 : peaks.size(); i + 1 < peaks.size(); ++i)
            quiet = std::max(quiet, peaks[i]);
        ASSERT_LT(m->movesBackward.size(), left);
        turns.push_back(Time::time());
        left = m->movesBackward.size();
        EXPECT_GT(Peak(StepAndListen(room, 6)), 0.05f) << "no fill with backward turn " << turns.size();
        if (turns.size() > 1) {
            EXPECT_LT(quiet, 0.01f) << "sound between ticks before turn " << turns.size();
        }
    }
    ASSERT_EQ(turns.size(), 6u);
    for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], m->dtTick, 0.02f) << i;
    ASSERT_TRUE(room.Settle());
    EXPECT_EQ(room.Read(), cube::FaceletCube::solvedText());
}

TEST(RubikControl, AfterAResetTheSphereNamesTheFaceOnTopOfTheNewCubeAgain) {
    RubikRoom room;
    BringOnTop(room, "X+", "Back");
    Manager()->ResetClicked();
    room.loop.step(3);
    EXPECT_EQ(room.target()->transform()->rotation(), QuaternionIdentity());
    EXPECT_EQ(Vodavi::rubikFaceTopName, "Up");
    EXPECT_EQ(Manager()->toneNbOccurences[5], 5);
}
