// The Zazuze-4Z room's state, its collision watcher, note names and chord list, the room as the
// visitor meets it: pictures of the drawing on both surfaces, and the notes' tones heard near
// them. ZELM_KEEP_RENDERS=1 keeps the pictures as "planet4d-*.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/log.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/texture.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/records/vodavi.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/planet_watchers.hpp"
#include "support/measures.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

// Tests open the room themselves because two of them need something different: one asks for
// offline sound, another adds a renderer before the room is built.
class Planet4DRoom : public p4dtest::Room {};

using testsupport::DistinctColours;
using testsupport::PeakOf;

}  // namespace

TEST(Planet4DRecord, DefaultsModesTicksAndTheTestReset) {
    Pilot::ResetForTests();
    EXPECT_EQ(Pilot::currentMode, 1);
    EXPECT_TRUE(Pilot::showPlanets && Pilot::showMinors && Pilot::showMajors);
    EXPECT_TRUE(Pilot::showPBalls && Pilot::showLBalls && Pilot::showRBalls);
    EXPECT_FALSE(Pilot::showJBalls || Pilot::showPlanetLines || Pilot::showPLines || Pilot::showT3Balls);
    EXPECT_TRUE(Pilot::showUserCircle);
    EXPECT_FALSE(Pilot::showPlanetIndicator);
    // The three mode checks are derived from currentMode, not stored. Running from 0 to 7 shows
    // that each is true for exactly one value, and leaves currentMode at 7, so the final check for
    // 1 proves that the reset restores it.
    for (int m = 0; m <= 7; ++m) {
        Pilot::currentMode = m;
        EXPECT_EQ(Pilot::showVoskMode(), m == 4);
        EXPECT_EQ(Pilot::tarvoMode(), m == 5);
        EXPECT_EQ(Pilot::jqzMode(), m == 6);
    }
    EXPECT_EQ(Pilot::DisplayModeName(3), "Trune");
    // A mode without a name is shown as its number.
    EXPECT_EQ(Pilot::DisplayModeName(9), "9");
    Pilot::collTag = "MinorChord";
    Pilot::fireAnimation = true;
    Pilot::ResetForTests();
    EXPECT_TRUE(Pilot::collTag.empty());
    EXPECT_FALSE(Pilot::fireAnimation);
    EXPECT_EQ(Pilot::currentMode, 1);
}

TEST_F(Planet4DRoom, TheRecordsComponentHandsOverItsTicksAndATickAsksForAnAnimation) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(Pilot::audioSource);
    // PlayTick works through these static references, which the scene's component fills in, so
    // they are checked before the first tick.
    ASSERT_TRUE(Pilot::tickHighClip && Pilot::tickLowClip);
    EXPECT_EQ(Vodavi::debAddTxt[9], "P4DPilot dt:0.0167");
    // No frame runs between the call and the checks: the request, the clip and the added debug
    // text are all set inside PlayTick. The 0.0167 in that text is the loop's step of 1/60 s to
    // four decimals.
    Pilot::PlayTick(true);
    EXPECT_TRUE(Pilot::fireAnimation);
    EXPECT_EQ(Pilot::audioSource->clip, Pilot::tickHighClip);
    EXPECT_EQ(Vodavi::debAddTxt[9], "P4DPilot dt:0.0167 Tick:True");
    Pilot::fireAnimation = false;
    // Eight frames are about 0.13 s, and the high tick must still be sounding then. The low tick
    // therefore changes the clip on a source that is in use.
    loop.step(8);
    EXPECT_TRUE(Pilot::audioSource->isPlaying());
    Pilot::PlayTick(false);
    EXPECT_EQ(Pilot::audioSource->clip, Pilot::tickLowClip);
}

TEST(CollideMainWatcher, ReportsTheNumberAndTagOfWhatEntersIt) {
    Pilot::ResetForTests();
    TestLoop loop;
    loop.start({{"S", [](Scene&) {}}});
    // The tags are registered before any object is given one; Untagged is used below without being
    // added.
    for (const char* tag : {"MinorChord", "PlanetNote", "Undefined"}) Tags::Add(tag);
    auto* watcher = GameObject::Create("Watcher")->AddComponent<CollideMain>();
    // Calls the trigger handler directly instead of moving colliders through physics, so the
    // record can be read straight after each call.
    auto enter = [&](const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->setTag(tag);
        watcher->OnTriggerEnter(go->AddComponent<SphereCollider>());
    };
    enter("P07", "MinorChord");
    EXPECT_EQ(Pilot::collNr, 7);
    EXPECT_EQ(Pilot::collTag, "MinorChord");
    enter("P03", "Untagged");
    EXPECT_EQ(Pilot::collNr, 7) << "untagged changes nothing";
    EXPECT_EQ(Pilot::collTag, "MinorChord");
    // A name whose last two characters are not a number reports 0, while the tag is still taken
    // over.
    enter("Planet", "PlanetNote");
    EXPECT_EQ(Pilot::collNr, 0);
    EXPECT_EQ(Pilot::collTag, "PlanetNote");
    enter("P19", "PlanetNote");
    EXPECT_EQ(Pilot::collNr, 19) << "kept as named; its readers take it modulo 12";
    // The tag Undefined is not passed on as it stands: the record gets a fixed string of dots in
    // its place.
    enter("7", "Undefined");
    EXPECT_EQ(Pilot::collNr, 0) << "a name shorter than two characters";
    EXPECT_EQ(Pilot::collTag, ". .. . .. .");
    // The number is read from the last two characters, where a leading space or a minus sign is
    // accepted: " 7" gives 7 and "-1" gives -1.
    EXPECT_EQ(NumberAtEndOfName("X 7"), 7);
    EXPECT_EQ(NumberAtEndOfName("P-1"), -1);
}

TEST(NoteNames, EachKindOfNameOnTheNotesLabelsAndTheChordList) {
    TestLoop loop;
    // Captures from before the scene starts, so that the chord list's lines are kept whichever
    // early frame writes them.
    LogCapture log;
    loop.start({{"S", [](Scene&) {
        for (const char* tag : {"PlanetNote", "MinorChord", "MajorChord"}) Tags::Add(tag);
        // Three cases for the labels: a number inside the table, one past it (19 modulo 12 is 7,
        // shown as sol), and a name without a number, which counts as 0.
        for (const char* name : {"P11", "P19", "N"}) {
            GameObject* n = GameObject::Create(name);
            n->setTag("PlanetNote");
            GameObject::Create("Label", n->transform())->AddComponent<TextMesh>();
        }
        GameObject* minors = GameObject::Create("allMinor");
        GameObject* majors = GameObject::Create("allMajor");
        for (int i = 0; i < 12; ++i) {
            // Padded to two digits, P00 to P11, because the number is read from the last two
            // characters of a name.
            const std::string name = std::string("P") + (i < 10 ? "0" : "") + std::to_string(i);
            GameObject::Create(name, minors->transform())->setTag("MinorChord");
            GameObject::Create(name, majors->transform())->setTag("MajorChord");
        }
        auto* list = GameObject::Create("CreateChordSounds")->AddComponent<CreateChordSounds>();
        list->allMinor = minors;
        list->allMajor = majors;
        GameObject::Create("ChangeTonnetzTexts")->AddComponent<ChangeTonnetzTexts>()->nameWanted = 0;
    }}});
    loop.step();
    // P11 names a note and also two chords, and only the note has a Label child. The lookup relies
    // on Find returning the note, which is created first.
    auto label = [](const char* note) {
        return GameObject::Find(note)->transform()->Find("Label")->gameObject()->GetComponent<TextMesh>()->text();
    };
    auto* names = FindObjectOfType<ChangeTonnetzTexts>();
    EXPECT_EQ(label("P11"), "11");
    EXPECT_EQ(label("P19"), "7") << "a number past the table names its pitch class";
    EXPECT_EQ(label("N"), "0");
    // nameWanted is a request: the labels change when the next frame runs, and nameType then holds
    // the kind in use.
    names->nameWanted = 1;
    loop.step();
    EXPECT_EQ(label("P11"), "si");
    EXPECT_EQ(label("P19"), "sol");
    names->nameWanted = 2;
    loop.step();
    EXPECT_EQ(label("P11"), "b");
    EXPECT_EQ(names->nameType, 2);

    // Each line gives the root, the third and the fifth, modulo 12. For root 9 the minor third is
    // 9 + 3 = 12, so 0; the major third is 13, so 1; the fifth is 16, so 4 in both.
    EXPECT_TRUE(log.contains("MinorChord Minor  9  3->0  5->4  "));
    EXPECT_TRUE(log.contains("MajorChord Major  9  3->1  5->4  "));
    EXPECT_EQ(FindObjectOfType<CreateChordSounds>()->majorChords[9]->name(), "P09");
}

TEST_F(Planet4DRoom, TheWatcherAtTheFacingPlaceReportsTheChordAMoveBringsThere) {
    ASSERT_NO_FATAL_FAILURE(Open());
    loop.step(2);
    EXPECT_EQ(Pilot::collTag, "PlanetNote") << "note 0 faces the visitor at the start";
    EXPECT_EQ(Pilot::collNr, 0);
    const Vector2 eMinor = DrawAny::AngleForChord(4, true);
    // Moving the drawing by the negative of the chord's own angles brings the chord to offset (0,
    // 0), the place that faces the visitor. MoveTo runs 33 frames for half a second, and the two
    // after it give the watcher time to report.
    MoveTo(-eMinor.x, -eMinor.y, 0.5f);
    loop.step(2);
    EXPECT_EQ(Pilot::collTag, "MinorChord");
    EXPECT_EQ(Pilot::collNr, 4);
    const Vector3 facing = draw->QtoXYZ(0, 0);
    const Vector3 at = draw->minorChord(4)->transform()->localPosition();
    EXPECT_LT(glm::length(at - facing), 1e-3f) << "the chord stops where the visitor faces it";
    // The names the room writes on its notes.
    EXPECT_EQ(draw->planetNote(3)->transform()->Find("Label")->gameObject()->GetComponent<TextMesh>()->text(), "d#");
}

TEST_F(Planet4DRoom, ANotesToneIsHeardNearItAndNotFromFarAway) {
    ASSERT_NO_FATAL_FAILURE(Open(AudioOutput::Offline));
    auto* loco = FindObjectOfType<LocoPlanetAll_v3>();
    ASSERT_TRUE(loco);
    EXPECT_FALSE(loco->canFly);
    // Offline sound advances only when rendered. At 48000 Hz, 4800 is a tenth of a second; these
    // short stretches on either side of the frames are thrown away so that the measured second
    // starts after the room has settled.
    audio->Render(4800);
    loop.step(3);
    audio->Render(4800);
    // On the platform, 6.5 m before note 0, within the hearing radius of 8 m.
    const auto near = audio->Render(48000);
    EXPECT_GT(PeakOf(near), 0.01f) << "note 0's tone";
    // Far below the drawing, out of every note's reach.
    loco->transform()->setPosition({0, -7, 22});
    // The frames carry the new position to the sound, and the tenth of a second rendered next is
    // discarded so that the fall from near to far stays out of the measurement. The two limits,
    // 0.01 and 0.001, lie a factor of ten apart.
    loop.step(2);
    audio->Render(4800);
    const auto far = audio->Render(24000);
    EXPECT_LT(PeakOf(far), 0.001f);
    // The hearing radius acts on the notes' sources.
    EXPECT_FLOAT_EQ(draw->planetNote(5)->GetComponent<AudioSource>()->maxDistance, 8);
}

TEST_F(Planet4DRoom, PicturesOfTheDrawingOnBothSurfaces) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    // The engine takes ownership of the renderer below, so a plain pointer is kept for the
    // captures. It is added before Open so that the room is built with a renderer present.
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    ASSERT_NO_FATAL_FAILURE(Open());
    // The menu closed (F1), so that the drawing shows whole; lines and balls of several families.
    ScriptedInput::KeyDown(Key::F1);
    loop.step();
    // The release comes a frame after the press, so the room sees a whole key stroke.
    ScriptedInput::KeyUp(Key::F1);
    loop.step();
    Pilot::showPlanetLines = true;
    Pilot::showPLines = Pilot::showRLines = true;
    Pilot::showJBalls = true;
    // The flags are only read into the picture on a redraw, so changing them needs this request
    // too.
    Pilot::forceRedraw = true;
    loop.step(3);
    // Any value that is not empty keeps the pictures, even 0; a variable set to nothing counts as
    // unset.
    const char* keep = std::getenv("ZELM_KEEP_RENDERS");
    const Bitmap circles = render->captureScreen();
    EXPECT_GT(DistinctColours(circles), 20) << "notes, chords, lines and balls in their colours";
    if (keep && *keep) circles.WritePNG("planet4d-two-circles.png");

    // The torus, seen from farther: the camera steps back along the view.
    draw->surface.isTorus = true;
    Camera* cam = Camera::main();
    cam->transform()->setPosition({40, 34, 26});
    cam->transform()->LookAt({0, -3, 0});
    Pilot::forceRedraw = true;
    loop.step(3);
    const Bitmap torusPicture = render->captureScreen();
    EXPECT_GT(DistinctColours(torusPicture), 20);
    if (keep && *keep) torusPicture.WritePNG("planet4d-torus.png");
    // Compares the red channel at every eighth pixel both ways, 160 by 90 or 14400 points, so 500
    // is about 3.5 percent of them. Both captures come from one renderer and share a size, which
    // keeps the indices valid.
    int differing = 0;
    for (int y = 0; y < circles.height; y += 8)
        for (int x = 0; x < circles.width; x += 8) differing += circles.at(x, y).r != torusPicture.at(x, y).r;
    EXPECT_GT(differing, 500) << "the two surfaces look different";
}
