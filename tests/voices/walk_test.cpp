// The chord walk of the Voices room: the navigator's chords, slots and glides, and the
// autopilot's picks, filter and log, in the room as built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/application.hpp"
#include "rooms/voices/game_manager_voices.hpp"
#include "rooms/voices/voices_autopilot.hpp"
#include "rooms/voices/voices_navigator.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/progression_logger.hpp"
#include "services/music/shepard_tone_player.hpp"
#include "support/temp_folder.hpp"
#include "voices_fixture.hpp"

using namespace engine;
using namespace museum;
using N = VoicesNavigator;

namespace {

class VoicesWalk : public voicestest::Room {
protected:
    // The data path is set before the room is built, so that files written under it from the start
    // land in the temporary folder. The pointers are looked up after Open, because the objects
    // exist only once the scene has been loaded.
    void SetUp() override {
        Application::setPersistentDataPath(data.path.string());
        Open();
        nav = N::Instance;
        pilot = FindObjectOfType<VoicesAutopilot>();
        panel = FindObjectOfType<GameManagerVoices>();
        ASSERT_TRUE(nav && pilot && panel);
    }
    Vector3 Follower() const { return nav->voicesFollowerRoot->transform()->position(); }
    TempFolder data;
    N* nav = nullptr;
    VoicesAutopilot* pilot = nullptr;
    GameManagerVoices* panel = nullptr;
};

using Slots = std::array<int, 4>;

}  // namespace

// Indices 0 to 11 are the major chords and 12 to 23 the minor ones on the same roots, so 12 is Cm
// and 20 is the minor chord on pitch class 8. Its pitch classes come as root, third, fifth and the
// root again: 8, 11, 3, 8. An index outside the table gives an empty name and no common tones.
TEST(VoicesChords, NamesCommonTonesAndSlotOrdersFollowTheTable) {
    EXPECT_EQ(N::ChordName(12), "Cm");
    EXPECT_EQ(N::ChordName(11), "B");
    EXPECT_EQ(N::ChordName(24), "");
    EXPECT_EQ(N::ChordName(-1), "");
    EXPECT_EQ(N::GetPitchClasses(20), (Slots{8, 11, 3, 8}));
    EXPECT_EQ(N::LocalPosition(23), Vector3(-16.25f, 18.75f, 17.5f));
    EXPECT_EQ(N::CommonTones(0, 12), 2);
    EXPECT_EQ(N::CommonTones(0, 21), 2);
    EXPECT_EQ(N::CommonTones(0, 16), 2);
    EXPECT_EQ(N::CommonTones(0, 0), 3);
    EXPECT_EQ(N::CommonTones(0, 6), 0);
    EXPECT_EQ(N::CommonTones(0, 30), 0);

    // Starts as true so that the first check proves the call wrote false itself.
    bool reset = true;
    // C holds 0, 0, 4, 7 and Cm needs 0, 0, 3, 7: both roots and the fifth stay, and 3 takes the
    // slot that 4 leaves.
    EXPECT_EQ(N::ComputeSlotUpdate(Slots{0, 0, 4, 7}, N::GetPitchClasses(12), reset), (Slots{0, 0, 3, 7}));
    EXPECT_FALSE(reset);
    // Am needs 0, 4, 9, 9, so one of the two zeros has to go as well as the 7. That is a reset,
    // and the new chord is laid out in ascending order whatever the old slots were.
    EXPECT_EQ(N::ComputeSlotUpdate(Slots{0, 0, 4, 7}, N::GetPitchClasses(21), reset), (Slots{0, 4, 9, 9}));
    EXPECT_TRUE(reset);
    EXPECT_EQ(N::ComputeSlotUpdate(Slots{0, 0, 4, 7}, N::GetPitchClasses(16), reset), (Slots{4, 4, 7, 11}));
    EXPECT_TRUE(reset);

    // Chords 12, 21 and 16 each share two tones with chord 0, yet 16 lies at distance 2, so this
    // distance cannot be worked out from the common tones alone.
    EXPECT_FLOAT_EQ(VoicesAutopilot::HammingDistance(0, 12), 1);
    EXPECT_FLOAT_EQ(VoicesAutopilot::HammingDistance(0, 21), 1);
    EXPECT_FLOAT_EQ(VoicesAutopilot::HammingDistance(0, 16), 2);
    // Index 24 is the first past the table; the largest float keeps it from ever comparing as
    // nearer than a real chord.
    EXPECT_EQ(VoicesAutopilot::HammingDistance(0, 24), std::numeric_limits<float>::max());
}

// An autopilot made outside a scene must still build its header, with -1 and question marks in
// place of the settings it would otherwise report.
TEST(VoicesChords, WithoutSettingsTheHeaderCarriesQuestionMarks) {
    VoicesAutopilot detached;
    EXPECT_EQ(detached.BuildHeaderLine(), "Voices Mode, redundancy -1, selection ?, rate ?");
}

TEST_F(VoicesWalk, AMoveKeepingTheDoubledRootChangesOneSlotAndOneDroppingItResets) {
    ShepardTonePlayer* player = ShepardTonePlayer::Instance.get();
    ASSERT_TRUE(player);
    nav->GoToChord(7);   // G: from C, the doubled root moves, so this is a reset
    EXPECT_EQ(nav->CurrentSlotPitches(), (Slots{2, 7, 7, 11}));
    // Forty frames are about 0.67 s, enough for every voice to be past the 0.5 s mark that tells a
    // ringing voice from a restarted one.
    loop.step(40);
    // Slot 3 holds the 11 that becomes 10, so its play position is the one that must fall back
    // while slot 0 runs on.
    const auto before = player->VoiceSource(3)->time();
    nav->GoToChord(19);  // Gm: only the third moves, in its own slot
    EXPECT_EQ(nav->CurrentSlotPitches(), (Slots{2, 7, 7, 10}));
    loop.step();
    EXPECT_GT(player->VoiceSource(0)->time(), 0.5f) << "the voices that stay ring on";
    EXPECT_LT(player->VoiceSource(3)->time(), before) << "the moved voice starts again";
    nav->GoToChord(16);  // Em: the doubled root goes, and the chord is struck again sorted
    EXPECT_EQ(nav->CurrentSlotPitches(), (Slots{4, 4, 7, 11}));
    loop.step();
    EXPECT_LT(player->VoiceSource(0)->time(), 0.1f);
}

// The first glide lasts 0.5 s, or 30 frames, and is cut off after 11. The second must start from
// F's place and not from the point the follower had reached, which would put the follower off the
// line between the two chords.
TEST_F(VoicesWalk, AGlideStartedDuringAnotherBeginsAtItsTargetAndTheLabelFollowsTheChord) {
    nav->BeginJourneyTo(5, 0.5f);
    EXPECT_EQ(nav->CurrentChordIndex(), 5) << "current at once";
    EXPECT_NE(nav->ChordLabel()->text, "F");
    loop.step();
    EXPECT_EQ(nav->ChordLabel()->text, "F") << "shown from the next frame";
    loop.step(10);
    nav->BeginJourneyTo(14, 0.5f);
    loop.step();
    const Vector3 from = nav->WorldPosition(5), to = nav->WorldPosition(14);
    // The follower's place projected on the line from F to Dm, as a fraction: 0 at F, 1 at Dm. One
    // frame of a 30-frame glide should leave it near 0.
    const float along = glm::dot(Follower() - from, to - from) / glm::dot(to - from, to - from);
    EXPECT_NEAR(glm::length(Follower() - (from + (to - from) * along)), 0, 1e-3f) << "on the line from F's place";
    EXPECT_LT(along, 0.1f);
    // More than the 30 frames of the glide, so the follower has to be standing on its target.
    loop.step(40);
    EXPECT_NEAR(glm::length(Follower() - to), 0, 1e-4f);
    EXPECT_EQ(nav->ChordLabel()->text, "Dm");
}

TEST_F(VoicesWalk, SetModelRestartsTheAutopilotOnlyForAnotherModel) {
    pilot->SetActive(true);
    // A value of -1 means that no tick is set yet, so the test waits for one. The wait is bounded,
    // which is why the result is asserted before it is compared.
    loop.runUntil([&] { return pilot->NextTickSub() >= 0; }, 120);
    const int tick = pilot->NextTickSub();
    ASSERT_GE(tick, 0);
    nav->SetModel(VoicesModel::Tipi);
    // An unchanged tick shows that choosing Tipi here did not restart the pilot; a restart would
    // have put it back to -1, as the change to Cube does.
    EXPECT_EQ(pilot->NextTickSub(), tick);
    nav->SetModel(VoicesModel::Cube);
    EXPECT_TRUE(pilot->IsActive());
    EXPECT_EQ(pilot->NextTickSub(), -1) << "started again from the current chord";
}

// The limit is set before the pilot starts, so no move can slip through under the default. With
// each of the 24 chords refused, the pick is -1, which stands for no move.
TEST_F(VoicesWalk, ALimitOfZeroLetsNoChordPassAndTheWalkStands) {
    panel->SetRedundancyMax(0);
    AutopilotManager::Instance()->SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
    pilot->SetActive(true);
    for (int c = 0; c < N::k_ChordCount; ++c) EXPECT_FALSE(pilot->PassesRedundancyFilter(c));
    EXPECT_EQ(pilot->PickNextAutopilotState(), -1);
    // Five seconds, at a rate that otherwise gives about one move a second, so a walk that ignored
    // the filter would have left chord 0.
    loop.step(300);
    EXPECT_EQ(nav->CurrentChordIndex(), 0);
    // The filter takes the new limit at once, without the pilot being started again.
    panel->SetRedundancyMax(1);
    EXPECT_TRUE(pilot->PassesRedundancyFilter(5));
}

TEST_F(VoicesWalk, ThreeSharedTonesLeaveNoNeighbourSoAnyOtherChordIsDrawn) {
    // Only a chord compared with itself shares all three tones, and the current chord is no
    // candidate, so the list is empty and the pick falls back on the other 23.
    pilot->sharedVoiceParam = 3;
    EXPECT_TRUE(pilot->BuildCandidates(0).empty());
    std::set<int> picked;
    // Picking does not move the walk, so chord 0 stays current throughout. If the 23 chords are
    // equally likely, the chance that 400 draws miss one of them is below one in a million.
    for (int n = 0; n < 400; ++n) picked.insert(pilot->PickNextAutopilotState());
    EXPECT_FALSE(picked.count(0)) << "never the current chord";
    EXPECT_FALSE(picked.count(-1));
    EXPECT_EQ(picked.size(), 23u) << "every other chord, by the selection mode (random)";
}

TEST_F(VoicesWalk, EachMoveWritesItsFourSlotsAfterTheHeaderLine) {
    // The rate is set before the pilot starts because the header line names it.
    AutopilotManager::Instance()->SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
    pilot->SetActive(true);
    const std::string file = ProgressionLogger::GetOrCreate()->CurrentFile();
    ASSERT_FALSE(file.empty());
    loop.step(60 * 8);   // the first move waits for the loop's start, then one a second
    // Stopped before the file is read, so no further move can part the last line from the
    // navigator's current slots.
    pilot->SetActive(false);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // The header and at least three moves; eight seconds leave room for the wait before the first.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Voices Mode, redundancy 4, selection Random, rate TwicePerBar");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::istringstream words(lines[n]);
        int v, count = 0;
        while (words >> v) ++count;
        EXPECT_EQ(count, 4) << lines[n];
        // Four numbers and exactly three spaces mean single separators and none at the end of the
        // line.
        EXPECT_EQ(std::count(lines[n].begin(), lines[n].end(), ' '), 3) << lines[n];
    }
    // The journey makes the chord current a beat early, so every move is a reset: the slots
    // are the new chord sorted.
    std::array<int, 4> last = nav->CurrentSlotPitches();
    std::istringstream words(lines.back());
    std::array<int, 4> logged{};
    for (int& v : logged) words >> v;
    EXPECT_EQ(logged, last);
    EXPECT_TRUE(std::is_sorted(logged.begin(), logged.end()));
}
