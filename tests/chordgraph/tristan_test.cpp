// The Tristan-chord demonstration: the wave following its recording, the progression, the
// parsimony walk, their buttons, the strip's labels and the autopilot's trace; in the room as
// the museum builds it, and on small data sets for what the shipped one never lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/ui/text.hpp"
#include "graph_fixture.hpp"
#include "scene_fixture.hpp"

using namespace museum;
using scenetest::ChordGraphScene;

namespace {

// Reads a label row in child order, so index i of the result is column i. Every child must carry a
// text on itself or below it.
std::vector<std::string> RowTexts(engine::GameObject* row) {
    std::vector<std::string> out;
    for (int i = 0; i < row->transform()->childCount(); ++i)
        out.push_back(row->transform()->GetChild(i)->gameObject()->GetComponentInChildren<engine::ui::TextBase>(true)->text);
    return out;
}

// Counts the highlighted edges that have exactly the given colour. Highlights are held by edge
// key, so an edge walked there and back counts once.
int GoldEdges(const EdgeFaceRenderer& e, const engine::Color& gold) {
    int n = 0;
    for (const auto& [key, color] : e.PathHighlights()) n += color == gold;
    return n;
}

// Stands the visitor on a chord at once.
void StandOn(ChordGraphScene& room, const std::string& id, const std::string& tess) {
    room.nav->GoToNodeDirect(id, tess, 0.05f, false);
    room.Settle();
    // A failure here ends the helper only, not the test that called it.
    ASSERT_EQ(room.nav->CurrentNodeId, id);
}

}  // namespace

TEST(TristanDemo, TheWaveFollowsItsRecordingInGoldFiveEdgesAndFiveTrailsAndItIsHeard) {
    ChordGraphScene room;
    TristanDemo& demo = *room.demo;
    // Fm7b5 is the wave's first chord. Standing there already keeps the counts at the end
    // independent of where the room opened.
    StandOn(room, "Fm7b5", "T3");
    ASSERT_TRUE(demo.tristanClip);
    EXPECT_GE(demo.tristanClip->length(), 37.5f);
    // Capturing starts before the click, so the beginning of the recording is included.
    engine::AudioSystem::Get().StartCapture();
    ChordGraphScene::Click(demo.btnTristanWave);
    EXPECT_EQ(demo.CurrentMode(), TristanDemo::Mode::Wave);
    EXPECT_TRUE(demo.audioSource->isPlaying());
    EXPECT_TRUE(room.log.contains("[TristanDemo] Wave started"));
    // Framed as the necklace centred on T3, all three drawn.
    EXPECT_TRUE(room.projector->useDisplacement);
    EXPECT_FALSE(room.viewPanel->IsSoloActive());
    EXPECT_EQ(RowTexts(demo.chordVarnowParent.get()),
              (std::vector<std::string>{"fo7", "BFr", "BbFr", "E7", "g#o7", "DFr", "DbFr", "G7", "do7", "Fm7", "Ab7", "B7"}));
    // Index 6 is the seventh column, where the other row reads DbFr: the rows name the same chord
    // in two notations.
    EXPECT_EQ(RowTexts(demo.chordJazzParent.get())[6], "C#7b5");
    EXPECT_EQ(RowTexts(demo.chordNrParent.get())[11], "12");

    room.loop.runFor(2);
    float peak = 0;
    // The largest absolute sample is enough to tell sound from silence; nothing is said about
    // which notes are heard.
    for (float s : engine::AudioSystem::Get().TakeCapture()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.01f) << "the recording sounds";

    // Together with the 2 s above this makes 7.85 s, a quarter of a second from either
    // neighbouring moment, so a shift of a few frames does no harm.
    room.loop.runFor(5.85);  // past the third step's arrival (7.6 s), before the fourth (8.1 s)
    EXPECT_EQ(room.nav->CurrentNodeId, "E7b5");
    EXPECT_EQ(room.nav->CurrentTesseract, "T2");
    const float cubeX = demo.followerCube->transform()->localPosition().x;
    // Columns count from 0, so index 2 belongs to the third step, whose chord is E7b5.
    EXPECT_FLOAT_EQ(cubeX, tristan::kColumnX[2]);

    // Nearly 8 s are already gone, so 35 s more reaches about 42.8 s, roughly 5 s beyond the 37.5
    // s asked of the clip above.
    ASSERT_TRUE(room.loop.runUntil([&] { return demo.CurrentMode() == TristanDemo::Mode::None; }, 60 * 35));
    EXPECT_GE(demo.audioSource->time(), 0.0f);
    EXPECT_EQ(room.nav->CurrentNodeId, "B7");
    // One-voice steps recolour their edges; the others (Fm7 to B7 moves three voices) draw trails.
    EXPECT_EQ(GoldEdges(*room.lattice, demo.pathEdgeColor), 5);
    // The five trail segments and the five gold edges are separate records: a move shows up in one
    // or the other, ten traced moves in all, and the log line below repeats both counts.
    EXPECT_EQ(room.lattice->TrailSegs().size(), 5u);
    EXPECT_TRUE(room.log.contains("[TristanDemo] Wave ended: 5 edges and 5 trail segments traced"));
    EXPECT_FLOAT_EQ(demo.followerCube->transform()->localPosition().x, tristan::kColumnX[11]);
}

// The wave takes at most one departure a frame, even when several are due, so no chord of the
// progression is jumped over. The test brings two departures due at once and looks at the lattice
// after each of the next two frames.
TEST(TristanDemo, ASlowFramePastTwoDeparturesTakesThemOnTwoFrames) {
    ChordGraphScene room;
    TristanDemo& demo = *room.demo;
    StandOn(room, "Fm7b5", "T3");
    ChordGraphScene::Click(demo.btnTristanWave);
    // One second in, the first departure at 5.2 s is still ahead, so nothing has been traced yet.
    room.loop.runFor(1);
    // The recording's own position decides: 7 s is past both 5.2 s and 6.6 s.
    demo.audioSource->setTime(7.0f);
    // The jump of the source stands in for one long frame: the clip goes from about 1 s to 7 s
    // while the loop advances only 1/60 s.
    room.loop.step();
    EXPECT_EQ(room.lattice->PathHighlights().size(), 1u) << "Fm7b5 to F7b5, one edge";
    EXPECT_TRUE(room.lattice->TrailSegs().empty());
    // The second departure, F7b5 to E7b5, was due at 6.6 s. It moves more than one voice, so it
    // leaves a trail segment rather than a second gold edge.
    room.loop.step();
    EXPECT_EQ(room.lattice->TrailSegs().size(), 1u) << "the next step on the next frame";
}

TEST(TristanDemo, ASecondPressEndsTheWaveAndAnotherWalksButtonStartsItsOwn) {
    ChordGraphScene room;
    TristanDemo& demo = *room.demo;
    ChordGraphScene::Click(demo.btnTristanWave);
    // 7.5 s is past the departures at 5.2 s and 6.6 s, so there is a trace for the second press to
    // remove.
    room.loop.runFor(7.5);
    // This holds if either record has an entry; without it the checks for emptiness below would
    // prove nothing.
    ASSERT_FALSE(room.lattice->PathHighlights().empty() && room.lattice->TrailSegs().empty());
    // The autopilot is switched on during the wave so that the second press can be seen to switch
    // it off as well.
    room.pilot->SetActive(true);
    ChordGraphScene::Click(demo.btnTristanWave);
    EXPECT_EQ(demo.CurrentMode(), TristanDemo::Mode::None);
    EXPECT_FALSE(demo.audioSource->isPlaying());
    EXPECT_TRUE(room.lattice->PathHighlights().empty());
    EXPECT_TRUE(room.lattice->TrailSegs().empty());
    EXPECT_FALSE(room.pilot->IsActive());
    // A glide under way when the wave ends may still finish. Waiting for it gives a resting chord
    // to compare with after the 3 s.
    room.Settle();
    const std::string standing = room.nav->CurrentNodeId;
    room.loop.runFor(3);
    EXPECT_EQ(room.nav->CurrentNodeId, standing) << "nothing started";

    // The progression during the wave: the wave stops, the progression starts from Fm7b5.
    ChordGraphScene::Click(demo.btnTristanWave);
    room.loop.runFor(1);
    ChordGraphScene::Click(demo.btnTristanProgression);
    EXPECT_EQ(demo.CurrentMode(), TristanDemo::Mode::Progression);
    EXPECT_FALSE(demo.audioSource->isPlaying());
    // The rows are rewritten for each walk: the third column read BbFr during the wave and now
    // names the progression's third chord.
    EXPECT_EQ(RowTexts(demo.chordVarnowParent.get())[2], "g#o7");
    // The progression has six chords, so index 6 is the first column without one and shows the
    // placeholder.
    EXPECT_EQ(RowTexts(demo.chordJazzParent.get())[6], "--");
    room.loop.runFor(1);
    EXPECT_EQ(room.nav->CurrentNodeId, "Fm7b5");
    ASSERT_TRUE(room.loop.runUntil([&] { return demo.CurrentMode() == TristanDemo::Mode::None; }, 60 * 13));
    EXPECT_EQ(room.nav->CurrentNodeId, "B7");

    // Overlap: the walk stops, the tesseracts lie on each other and only the active one shows.
    ChordGraphScene::Click(demo.btnTristanParsimony);
    room.loop.runFor(1);
    // The toggle is set with notification, so its handler runs at once and the checks follow
    // without a step.
    demo.tglNecklaceFree->SetOn(true, true);
    EXPECT_EQ(demo.CurrentMode(), TristanDemo::Mode::None);
    EXPECT_TRUE(room.viewPanel->IsSoloActive());
    EXPECT_FALSE(room.projector->useDisplacement);
}

TEST(TristanDemo, TheParsimonyWalkJoinsThePillarsByOneVoiceStepsAndSoundsOnlyThePillars) {
    ChordGraphScene room;
    TristanDemo& demo = *room.demo;
    // With the arpeggio off the four voices hold the chord last sounded.
    ShepardTonePlayer& player = *ShepardTonePlayer::Instance;
    // This must be off before the walk, since the callback below compares all four voices with a
    // whole chord.
    player.SetArpeggioMode(ShepardTonePlayer::ArpeggioPlayMode::Off);
    // Each chord reached, and whether it sounds once it is reached (a change of tesseract tells
    // twice, the second time after the sound).
    std::vector<std::string> visited;
    std::vector<bool> sounds;
    // The callback compares what the voices hold with the chord just reached. At Ddim7 (2, 5, 8,
    // 11), for example, they still hold Fm7b5 (3, 5, 8, 11), so that entry stays false.
    room.nav->OnNodeChanged.add([&] {
        std::vector<int> sounding, own(room.Current()->pitchClasses);
        for (int v = 0; v < 4; ++v) sounding.push_back(player.SourcePitch(v));
        // Both lists are sorted because it does not matter which voice carries which pitch class.
        std::sort(sounding.begin(), sounding.end());
        std::sort(own.begin(), own.end());
        // A repeated report of the same chord adds no entry. It updates the last one, so the final
        // report decides whether the chord counts as sounding.
        if (visited.empty() || visited.back() != room.nav->CurrentNodeId) {
            visited.push_back(room.nav->CurrentNodeId);
            sounds.push_back(false);
        }
        sounds.back() = sounding == own;
    });
    StandOn(room, "Fm7b5", "T3");
    // The callback was attached before the visitor was placed, so the way to the starting chord
    // has to be dropped from both lists; they must stay equally long.
    visited.clear();
    sounds.clear();
    ChordGraphScene::Click(demo.btnTristanParsimony);
    ASSERT_TRUE(room.loop.runUntil([&] { return demo.CurrentMode() == TristanDemo::Mode::None; }, 60 * 26));
    // Thirteen chords make twelve steps but only nine different edges, because the edges from
    // Ddim7 to E7, D6#11 and G7 are each walked in both directions: 12 - 3 = 9.
    EXPECT_EQ(visited, (std::vector<std::string>{"Fm7b5", "Ddim7", "E7", "Ddim7", "D6#11", "Ddim7", "G7", "Ddim7", "Dm7b5",
                                                 "Fm7", "Ab7", "G#m7", "B7"}));
    // Every step along an edge; the pillars' ways to and from the diminished seventh are one edge each.
    EXPECT_EQ(GoldEdges(*room.lattice, demo.pathEdgeColor), 9);
    EXPECT_TRUE(room.lattice->TrailSegs().empty());
    std::vector<std::string> heard;
    for (std::size_t i = 0; i < visited.size(); ++i)
        if (sounds[i]) heard.push_back(visited[i]);
    // The four visits to Ddim7 and the passing chords Fm7, Ab7 and G#m7 are missing here, as the
    // voices keep the previous pillar while they go by.
    EXPECT_EQ(heard, (std::vector<std::string>{"Fm7b5", "E7", "D6#11", "G7", "Dm7b5", "B7"}));
    // The cube follows the pillars and not the steps between them, so after thirteen chords it
    // rests in the sixth column.
    EXPECT_FLOAT_EQ(demo.followerCube->transform()->localPosition().x, tristan::kColumnX[5]);
}

TEST(TristanDemo, WithTheAutopilotTracedEachMoveAddsAGoldEdgeUntilAWalkStarts) {
    ChordGraphScene room;
    TristanDemo& demo = *room.demo;
    // Tracing is switched on before the autopilot, so its first move is already recorded.
    demo.traceAutopilot = true;
    room.pilot->SetActive(true);
    room.loop.runFor(9);  // two ticks at 120 beats a minute
    // A copy, taken because the walk started below clears these highlights and the keys are needed
    // afterwards.
    const auto traced = room.lattice->PathHighlights();
    ASSERT_GE(traced.size(), 2u);
    for (const auto& [key, color] : traced) EXPECT_EQ(color, demo.pathEdgeColor) << key;
    ChordGraphScene::Click(demo.btnTristanProgression);
    for (const auto& [key, color] : traced) EXPECT_EQ(room.lattice->PathHighlights().count(key), 0u) << key;
    EXPECT_FALSE(room.pilot->IsActive());
}

// On a data set that holds the six pillars and nothing else.
struct PillarsOnly : ::testing::Test {
    // Each chord has its pitch classes and one tesseract corner with coordinates of 1 or -1. The
    // function is static so that the initializer of room can call it.
    static std::string Set() {
        using graphtest::M;
        using graphtest::NodeJson;
        return graphtest::DataSet({
            NodeJson("Fm7b5", {5, 8, 11, 3}, {M{"T3", {1, -1, -1, -1}}}),
            NodeJson("E7", {4, 8, 11, 2}, {M{"T2", {1, 1, -1, 1}}}),
            NodeJson("D6#11", {2, 6, 8, 11}, {M{"T3", {-1, 1, -1, -1}}}),
            NodeJson("G7", {7, 11, 2, 5}, {M{"T2", {1, 1, -1, 1}}}),
            NodeJson("Dm7b5", {2, 5, 8, 0}, {M{"T3", {-1, -1, -1, 1}}}),
            NodeJson("B7", {11, 3, 6, 9}, {M{"T3", {1, 1, 1, -1}}}),
        });
    }
    // These two must be declared before room. Its construction runs the lambda that assigns them,
    // and if they came later their own nullptr initializers would run afterwards and wipe the
    // assignments.
    TristanDemo* demo = nullptr;
    engine::GameObject* tenRow = nullptr;
    graphtest::Room room{{.dataSet = Set(), .lattice = true, .navigator = true, .extra = [this](graphtest::Room&) {
                              demo = engine::GameObject::Create("Demo")->AddComponent<TristanDemo>();
                              tenRow = engine::GameObject::Create("Ten");
                              // Ten cells where a full row has twelve, for the test of the warning
                              // about short rows.
                              for (int i = 0; i < 10; ++i)
                                  engine::GameObject::Create("Cell")->transform()->SetParent(tenRow->transform());
                              for (int i = 0; i < 10; ++i)
                                  tenRow->transform()->GetChild(i)->gameObject()->AddComponent<engine::ui::Text>();
                          }}};
};

TEST_F(PillarsOnly, WithoutTheDiminishedChordTheParsimonyWalkGoesPillarToPillarAndWarnsOncePerStart) {
    engine::LogCapture log;
    std::vector<std::string> visited;
    room.nav->OnNodeChanged.add([&] { visited.push_back(room.nav->CurrentNodeId); });
    // The log is never emptied, so the expected count equals the number of starts. A single start
    // needs Ddim7 four times and still warns once.
    for (int start = 1; start <= 2; ++start) {
        visited.clear();
        demo->PlayParsimony();
        ASSERT_TRUE(room.loop.runUntil([&] { return demo->CurrentMode() == TristanDemo::Mode::None; }, 60 * 20));
        EXPECT_EQ(log.count("[TristanDemo] Node with pc-set {2,5,8,11} not found in dataset — Mode 3 step skipped."),
                  start);
        // The set {0,3,6,8} is Ab7, one of the passing chords between Dm7b5 and B7.
        EXPECT_EQ(log.count("[TristanDemo] Node with pc-set {0,3,6,8} not found"), start);
        EXPECT_EQ(log.count("[Nav] GoToNodeDirect — node 'Fm7' not found"), start) << "a table's id the set lacks";
        // Neighbouring repeats are merged, because a move that also changes tesseract, such as
        // Fm7b5 in T3 to E7 in T2, can be reported twice.
        std::vector<std::string> arrived;
        for (const std::string& v : visited)
            if (arrived.empty() || arrived.back() != v) arrived.push_back(v);
        EXPECT_EQ(arrived, (std::vector<std::string>{"Fm7b5", "E7", "D6#11", "G7", "Dm7b5", "B7"})) << "start " << start;
    }
}

TEST_F(PillarsOnly, LabelRowsAreWrittenInAsciiAndARowOfTenWarnsWithTen) {
    engine::LogCapture log;
    demo->chordVarnowParent = tenRow;
    demo->PopulateLabels(tristan::kVarnowWave, tristan::kJazzWave);
    // The table has twelve entries; the first ten fill the cells and the last two, Ab7 and B7,
    // have nowhere to go.
    EXPECT_EQ(RowTexts(tenRow), (std::vector<std::string>{"fo7", "BFr", "BbFr", "E7", "g#o7", "DFr", "DbFr", "G7", "do7", "Fm7"}));
    EXPECT_TRUE(log.contains("[TristanDemo] Row 'Ten' resolved 10 text labels (expected 12)."));
    EXPECT_EQ(log.count("[TristanDemo] Row"), 1) << "absent rows are skipped silently";
    // With the fallback off, G returns the musical signs unchanged; with it on, ♭ becomes b, as in
    // the rows above.
    demo->asciiFallback = false;
    EXPECT_EQ(demo->G("g♯ø7"), "g♯ø7");
    demo->asciiFallback = true;
    EXPECT_EQ(demo->G("B♭Fr"), "BbFr");
}

TEST(TristanDemoAlone, WithoutANavigatorAWalkWarnsAndTheSetTestIsASubsetTest) {
    graphtest::Room room({.navigator = false, .extra = [](graphtest::Room&) {
                              engine::GameObject::Create("Demo")->AddComponent<TristanDemo>();
                          }});
    engine::LogCapture log;
    auto* demo = engine::FindObjectOfType<TristanDemo>();
    // The walk gives up at the start, so the mode is None straight after the call and no step is
    // needed.
    demo->PlayProgression();
    EXPECT_TRUE(log.contains("[TristanDemo] No HyperVoskNavigator in scene."));
    EXPECT_EQ(demo->CurrentMode(), TristanDemo::Mode::None);
    struct Case {
        std::vector<int> a, b;
        bool same;
    };
    // Equal sets pass in any order. The second case passes although 2, 3 and 4 are missing from b,
    // because only the way from b to a is tested. Two empty lists would pass such a test
    // trivially, yet the expected answer is false.
    const std::vector<Case> cases{{{1, 2, 3, 4}, {4, 3, 2, 1}, true},
                                  {{1, 2, 3, 4}, {1, 1, 1, 1}, true},  // every element of b is in a
                                  {{1, 2, 3}, {1, 2, 3, 4}, false},
                                  {{1, 2, 3, 4}, {1, 2, 3, 5}, false},
                                  {{}, {}, false}};
    for (const Case& c : cases) EXPECT_EQ(TristanDemo::IsSamePcSet(c.a, c.b), c.same) << c.a.size() << " " << c.b.size();
}
