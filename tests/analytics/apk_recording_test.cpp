// What the compass and pi recorders count, through the rooms' seams, and that nothing is
// recorded outside their edition's scene or once the recorder is gone.
#include "apk_fixture.hpp"

#include "frame/records/session_recorders.hpp"
#include "rooms/others/pi/pi_room_stats.hpp"

using museum::Apk_Analytics;
using museum::Apk_PiAnalytics;

namespace {
// Parses the stored text anew on each call, so the tests compare what reached the preferences and
// not the recorder's own counters. Text that does not parse comes back as JSON null.
engine::Json::Value Compass() {
    return engine::Json::Parse(engine::Prefs::GetString(Apk_Analytics::PREF_PENDING_SESSION)).value_or(nullptr);
}
engine::Json::Value Pi() {
    return engine::Json::Parse(engine::Prefs::GetString(Apk_PiAnalytics::PREF_PENDING_SESSION)).value_or(nullptr);
}
}  // namespace

struct ModeCase {
    std::vector<std::string> modes;
    const char* expected;
};

class CompassModes : public ApkRecorderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CompassModes, ThePilotsUsedGiveTheMode) {
    Begin<Apk_Analytics>();
    loop.step();
    // Clears any snapshot left by the first frame, so the value read below must come from the
    // calls that follow.
    engine::Prefs::DeleteKey(Apk_Analytics::PREF_PENDING_SESSION);
    for (const auto& m : GetParam().modes) museum::CompassSession::RecordModeUsed(m);
    // With no modes the loop above records nothing and the deleted key would stay absent. The gag
    // call forces a snapshot without marking a mode, which leaves "none".
    if (GetParam().modes.empty()) Apk_Analytics::RecordOrientationGag();
    EXPECT_EQ(Compass()["mode_used"], GetParam().expected);  // every call snapshots, the empty mode too
}

// "interval-Gis pilot" gives "GIS", so a name only has to contain the mode and its letter case
// does not matter. In the four-name list the empty name and the repeated GIS change nothing, and
// GIS with WF gives "both".
INSTANTIATE_TEST_SUITE_P(Modes, CompassModes,
                         ::testing::Values(ModeCase{{}, "none"}, ModeCase{{""}, "none"}, ModeCase{{"gis"}, "GIS"},
                                           ModeCase{{"WF"}, "WF"}, ModeCase{{"GIS", "", "WF", "GIS"}, "both"},
                                           ModeCase{{"interval-Gis pilot"}, "GIS"}));

TEST_F(ApkRecorderTest, TheCompassCountersFollowTheRoomsAndTheSkyToggle) {
    Begin<Apk_Analytics>();
    loop.step();
    // No RecordModeUsed call is made in this test, so the "both" expected below means that a
    // completed chain marks GIS and a completed scale marks WF.
    for (int i = 0; i < 3; ++i) museum::CompassSession::RecordGISChain();
    museum::CompassSession::RecordWFScale();
    museum::CompassSession::RecordOrientationGag();
    EXPECT_EQ(Compass()["sky_toggled"], false);
    Apk_Analytics::RecordSkyToggle();
    const engine::Json::Value m = Compass();
    EXPECT_EQ(m["gis_chains_completed"], 3);
    EXPECT_EQ(m["wf_scales_completed"], 1);
    EXPECT_EQ(m["orientation_gag"], true);
    EXPECT_EQ(m["sky_toggled"], true);
    EXPECT_EQ(m["mode_used"], "both");
    EXPECT_EQ(m.size(), 7u);
}

TEST_F(ApkRecorderTest, ThePiRecorderKeepsTheExtremesTheDigitsTheFunnelAndTheLaunchCount) {
    Enter("PELVOPi");
    auto* a = Begin<Apk_PiAnalytics>();
    loop.step();
    // The middle value comes first, then one below and one above it, so neither extreme is simply
    // the first or last value. A minimum that started from zero would stay 0 here instead of
    // reaching 10.
    for (float v : {30.0f, 10.0f, 50.0f}) museum::PiRoomStats::RecordRainValue(v);
    for (int i = 0; i < 4; ++i) museum::PiRoomStats::RecordDigitPlayed();
    EXPECT_EQ(Pi()["funnel_full"], false);
    museum::PiRoomStats::RecordFunnelFull();
    engine::Json::Value m = Pi();
    EXPECT_EQ(m["rain_min"], 10.0);
    EXPECT_EQ(m["rain_max"], 50.0);
    // No wind value has been recorded yet; both extremes must then be stored as plain zeros.
    EXPECT_EQ(m["wind_min"], 0.0);
    EXPECT_EQ(m["wind_max"], 0.0);
    EXPECT_EQ(m["digits_played"], 4);
    EXPECT_EQ(m["funnel_full"], true);
    EXPECT_EQ(m["launch_count"], 1);
    museum::PiRoomStats::RecordWindValue(-2.5f);
    museum::PiRoomStats::RecordWindValue(1.5f);
    m = Pi();
    EXPECT_EQ(m["wind_min"], -2.5);
    EXPECT_EQ(m["wind_max"], 1.5);
    Kill(a);
    // The recorder above was launch 1, so the next four count 2 to 5. The count has to come from
    // the preferences, since each recorder is killed before the next begins.
    for (int start = 2; start <= 5; ++start) {
        a = Begin<Apk_PiAnalytics>();
        loop.step();
        Apk_PiAnalytics::RecordDigitPlayed();
        EXPECT_EQ(Pi()["launch_count"], start);
        EXPECT_EQ(Pi()["digits_played"], 1);  // a new session counts afresh
        Kill(a);
    }
}

TEST_F(ApkRecorderTest, AnUnreadableLaunchCountReadsAsZero) {
    Enter("PELVOPi");
    // Text under the integer key counts as 0, so this launch stores 1.
    engine::Prefs::SetString(Apk_PiAnalytics::PREF_LAUNCH_COUNT, "many");
    Begin<Apk_PiAnalytics>();
    loop.step();
    EXPECT_EQ(engine::Prefs::GetInt(Apk_PiAnalytics::PREF_LAUNCH_COUNT), 1);
}

TEST_F(ApkRecorderTest, OutsideTheEditionScenesNothingIsRecordedOrStored) {
    Enter("Hub");
    Begin<Apk_Analytics>();
    Begin<Apk_PiAnalytics>();
    loop.step(300);
    EXPECT_EQ(Apk_Analytics::Instance(), nullptr);
    EXPECT_EQ(Apk_PiAnalytics::Instance(), nullptr);
    museum::CompassSession::RecordModeUsed("GIS");
    museum::CompassSession::RecordGISChain();
    museum::PiRoomStats::RecordDigitPlayed();
    Apk_Analytics::RecordSkyToggle();
    Apk_PiAnalytics::RecordRainValue(4);
    EXPECT_TRUE(peer.seen().empty());
    for (const char* key : {Apk_Analytics::PREF_PENDING_SESSION, Apk_Analytics::PREF_CLIENT_ID,
                            Apk_PiAnalytics::PREF_PENDING_SESSION, Apk_PiAnalytics::PREF_LAUNCH_COUNT})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
}

TEST_F(ApkRecorderTest, ADestroyedRecorderIsNoneAndASecondOneGoes) {
    auto* first = Begin<Apk_Analytics>();
    auto* second = Begin<Apk_Analytics>();
    // The duplicate is marked for destruction at once. The frame after it lets that finish, and
    // the first recorder must still be the registered one.
    EXPECT_TRUE(second->isDestroying());
    loop.step();
    EXPECT_EQ(Apk_Analytics::Instance(), first);
    EXPECT_NE(museum::ICompassSessionRecorder::Current, nullptr);
    Kill(first);
    EXPECT_EQ(Apk_Analytics::Instance(), nullptr);
    EXPECT_EQ(museum::ICompassSessionRecorder::Current, nullptr);
    // Removes what the first recorder stored while it lived, so a key found afterwards could only
    // come from the call below.
    engine::Prefs::DeleteKey(Apk_Analytics::PREF_PENDING_SESSION);
    museum::CompassSession::RecordGISChain();
    EXPECT_FALSE(engine::Prefs::HasKey(Apk_Analytics::PREF_PENDING_SESSION));
}

TEST_F(ApkRecorderTest, TheDurationIsTheRealTimeSinceTheSessionBeganTruncated) {
    auto* a = Begin<Apk_Analytics>();
    loop.step();
    const float began = engine::Time::realtimeSinceStartup();
    // Stops just short of a full minute: 59.9 s must be stored as 59, where rounding would give
    // 60.
    RunUntil([&] { return engine::Time::realtimeSinceStartup() - began >= 59.9f; }, 60);
    a->OnApplicationPause(true);
    EXPECT_EQ(Compass()["duration_seconds"], 59);
}
