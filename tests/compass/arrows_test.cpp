// The compass arrows: interval labels, names, the arrows of each interval-system state with
// reversal and mirror, the floating arrow and its switch, generator chains and their fade,
// the edition's scene, and the floating end under the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "compass_fixture.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/physics.hpp"

using namespace museum;
using namespace compass_test;
namespace si = engine::ScriptedInput;

namespace {

CompassArrowManager* Arrows() { return CompassArrowManager::Instance(); }

// "from→to" of an arrow by pitch class, "" for none.
std::string Ends(const CompassArrow* a) {
    if (!a || !a->sourceLocked()) return "";
    // A tilde marks an arrow whose target is not locked, as with a floating one.
    const std::string to = a->targetLocked() ? std::to_string(a->targetLocked()->pitchClass) : "~";
    return std::to_string(a->sourceLocked()->pitchClass) + "→" + to;
}

// Lists the quarks that have a role in order of pitch class, whatever the order of clicks. Each
// entry ends in a space, so expected strings do too.
std::string Roles(const Circle& c) {
    std::string s;
    for (int pc = 0; pc < 12; ++pc)
        if (!c.quark(pc)->Role().empty()) s += std::to_string(pc) + ":" + c.quark(pc)->Role() + " ";
    return s;
}

// Counts arrow objects in the whole scene, not those the manager holds, so an arrow that was
// dropped but not destroyed is noticed. Arrows already being destroyed are left out.
int ArrowObjects() {
    int n = 0;
    for (engine::GameObject* go : engine::AllGameObjects(true))
        if (go->GetComponent<CompassArrow>() && !go->GetComponent<CompassArrow>()->isDestroying()) ++n;
    return n;
}

}  // namespace

TEST(CompassArrows, IntervalLabelsRunFromMinusFiveToPlusSixOverAllOrderedPairs) {
    Circle c;
    // Indexed by the upward distance modulo 12. Distances 0 to 6 keep their value and 7 to 11 have
    // 12 taken off, so the shorter way round is the one named.
    const char* byDifference[12] = {"+0", "+1", "+2", "+3", "+4", "+5", "+6", "-5", "-4", "-3", "-2", "-1"};
    for (int from = 0; from < 12; ++from)
        for (int to = 0; to < 12; ++to)
            EXPECT_EQ(CompassArrow::FormatInterval(from, to), byDifference[(to - from + 12) % 12]) << from << "→" << to;
    // Seven semitones up is 7 - 12 = -5. Back from 7 to 0 the distance is (0 - 7 + 12) % 12 = 5,
    // hence +5.
    EXPECT_EQ(CompassArrow::FormatInterval(0, 7), "-5");
    EXPECT_EQ(CompassArrow::FormatInterval(7, 0), "+5");
    // The tritone is equally far both ways and reads +6, so -6 does not occur.
    EXPECT_EQ(CompassArrow::FormatInterval(6, 0), "+6");
}

TEST(CompassArrows, SpawnedArrowsAreNamedByTypeAndFourHexDigitsUnderThePool) {
    Circle c;
    // "Arrow_" + the type's name + "_" + four lower-case hexadecimal digits.
    auto wellNamed = [](const std::string& n, const std::string& type) {
        const std::string head = "Arrow_" + type + "_";
        // The length is checked before the iterator is moved past the head, so that position lies
        // inside the string.
        if (n.size() != head.size() + 4 || n.compare(0, head.size(), head) != 0) return false;
        return std::all_of(n.begin() + static_cast<long>(head.size()), n.end(),
                           [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
    };
    std::set<std::string> names;
    for (auto type : {CompassArrow::ArrowType::Direct, CompassArrow::ArrowType::Composition,
                      CompassArrow::ArrowType::Generator}) {
        for (int i = 0; i < 3; ++i) {
            CompassArrow* a = Arrows()->SpawnArrow(type, {0.2f, 0.4f, 0.6f, 1});
            EXPECT_TRUE(wellNamed(a->gameObject()->name(), EnumName(type))) << a->gameObject()->name();
            // Spawned arrows hang under the pool, which keeps them together in the scene.
            EXPECT_EQ(a->transform()->parent(), c.room.arrowPool);
            names.insert(a->gameObject()->name());
            // Set up as it came: two points, the head (a capsule without collider, hidden), the label.
            ASSERT_NE(a->line(), nullptr);
            EXPECT_EQ(a->line()->positionCount(), 2);
            EXPECT_FLOAT_EQ(a->line()->startWidth(), 0.24f);
            ASSERT_TRUE(a->arrowHead);
            EXPECT_EQ(a->arrowHead->gameObject()->name(), "ArrowHead");
            // The head is hidden at first because the arrow has no target yet; the interval tests
            // see it active once both ends are locked.
            EXPECT_FALSE(a->arrowHead->gameObject()->activeSelf());
            EXPECT_EQ(a->arrowHead->gameObject()->GetComponent<engine::Collider>(), nullptr);
            EXPECT_EQ(a->arrowHead->localScale(), engine::Vector3(0.06f, 0.12f, 0.06f));
            ASSERT_TRUE(a->intervalLabel);
            EXPECT_EQ(a->intervalLabel->fontSize, 5);
            // The shared material is compared, so every arrow must use the manager's own and not a
            // copy.
            EXPECT_EQ(a->line()->sharedMaterial(), Arrows()->lineMaterial);
            EXPECT_EQ(a->line()->startColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1}));
        }
    }
    // Three types with three arrows each give nine names, so the four digits must differ within a
    // type.
    EXPECT_EQ(names.size(), 9u);
}

TEST(CompassArrows, WithoutASceneMaterialTheLineTakesTheFirstShaderOfTheChainThatExists) {
    Circle c;
    engine::LogCapture log;
    // Created without the manager, so nobody hands this arrow the scene's line material and it has
    // to find a shader by itself.
    auto* a = engine::GameObject::Create("Loose")->AddComponent<CompassArrow>();
    ASSERT_TRUE(a->line()->sharedMaterial());
    EXPECT_EQ(a->line()->sharedMaterial()->shader()->name(), "Sprites/Default");
    EXPECT_FALSE(log.contains("[CompassArrow] No fallback shader found"));
    // The alpha is the line's only; colour goes to line, head and label.
    a->SetColor({1, 0.5f, 0, 1});
    // The full colour is set before this, so the alpha of 1 on the label and the head below shows
    // that SetAlpha passes them by.
    a->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(a->line()->startColor().a, 0.25f);
    EXPECT_FLOAT_EQ(a->line()->endColor().a, 0.25f);
    EXPECT_FLOAT_EQ(a->intervalLabel->color.a, 1);
    EXPECT_FLOAT_EQ(a->arrowHead->gameObject()->GetComponent<engine::MeshRenderer>()->material()->color().a, 1);
    EXPECT_FLOAT_EQ(a->intervalLabel->color.g, 0.5f);
    // A negative scale is raised to 0, so the label cannot be turned inside out.
    a->SetIntervalLabelScale(-2);
    EXPECT_FLOAT_EQ(a->intervalLabelScaleMultiplier(), 0);
}

TEST(CompassArrows, EachIntervalSystemStateDrawsItsArrowsReversedAndMirroredAsTheFlagsSay) {
    Circle c;
    CompassArrowManager* m = Arrows();
    // The clicks fill A, B and C in turn. After the first, only the floating arrow exists,
    // starting from A.
    c.click(0);
    ASSERT_TRUE(m->FloatingArrow());
    EXPECT_EQ(m->FloatingArrow()->sourceLocked(), c.quark(0));
    EXPECT_TRUE(m->FloatingArrow()->isFloating);
    EXPECT_EQ(m->ArrowAB(), nullptr);
    // The second click fixes the arrow from A to B and moves the source of the floating arrow on
    // to B.
    c.click(4);
    EXPECT_EQ(Ends(m->ArrowAB()), "0→4");
    EXPECT_EQ(m->ArrowAB()->intervalLabel->text(), "+4");
    EXPECT_TRUE(m->ArrowAB()->arrowHead->gameObject()->activeSelf());
    EXPECT_EQ(m->FloatingArrow()->sourceLocked(), c.quark(4));
    // The third click completes the triple: the floating arrow goes, and the composition from A to
    // C joins the two direct arrows.
    c.click(7);
    EXPECT_EQ(m->FloatingArrow(), nullptr);
    EXPECT_EQ(Ends(m->ArrowAB()), "0→4");
    EXPECT_EQ(Ends(m->ArrowBC()), "4→7");
    EXPECT_EQ(Ends(m->ArrowAC()), "0→7");
    EXPECT_EQ(m->ArrowAC()->arrowType, CompassArrow::ArrowType::Composition);
    EXPECT_EQ(m->ArrowAC()->line()->startColor(), m->compositionArrowColor);
    EXPECT_EQ(m->ArrowBC()->line()->startColor(), m->directArrowColor);
    // A frame passes before the objects are counted, so the floating arrow's removal has been
    // carried out.
    c.loop.step();
    EXPECT_EQ(ArrowObjects(), 3);
    // The lines run between the quarks' centres.
    EXPECT_LT(engine::Distance(m->ArrowAC()->line()->GetPosition(1), c.quark(7)->transform()->position()), 1e-4f);

    // Reversing swaps the ends of every arrow but leaves the roles on their quarks, as the last
    // check of this group shows.
    c.gis()->Reverse();
    EXPECT_EQ(Ends(m->ArrowAB()), "4→0");
    EXPECT_EQ(Ends(m->ArrowBC()), "7→4");
    EXPECT_EQ(Ends(m->ArrowAC()), "7→0");
    EXPECT_EQ(m->ArrowAC()->intervalLabel->text(), "+5");
    EXPECT_EQ(Roles(c), "0:A 4:B 7:C ");
    // The second reversal restores the direction, so that the mirror is seen alone. It takes 4 to
    // 12 - 4 = 8 and 7 to 12 - 7 = 5, while 0 stays, and here the roles move along.
    c.gis()->Reverse();
    c.gis()->ToggleSymmetric();
    EXPECT_EQ(Ends(m->ArrowAB()), "0→8");
    EXPECT_EQ(Ends(m->ArrowBC()), "8→5");
    EXPECT_EQ(Ends(m->ArrowAC()), "0→5");
    EXPECT_EQ(Roles(c), "0:A 5:C 8:B ");
    // A mirrored quark that is not there: the clicked one serves.
    c.quark(5)->gameObject()->SetActive(false);
    // Replay draws the current state again, which makes the missing quark 5 count: the arrow from
    // A to C falls back to the clicked 7.
    c.gis()->Replay();
    EXPECT_EQ(Ends(m->ArrowAC()), "0→7");
    c.quark(5)->gameObject()->SetActive(true);

    c.gis()->Reset();
    EXPECT_EQ(m->ArrowAB(), nullptr);
    EXPECT_EQ(m->ArrowAC(), nullptr);
    EXPECT_EQ(Roles(c), "");
    // The pointers are null at once, but the objects are counted only after a frame.
    c.loop.step();
    EXPECT_EQ(ArrowObjects(), 0);
}

TEST(CompassArrows, WithTheFollowLineOffNoFloatingArrowAppears) {
    Circle c;
    // The flag is cleared before the first click, since that click is what would spawn the
    // floating arrow.
    Arrows()->enableCursorFollowLine = false;
    c.click(2);
    EXPECT_EQ(Arrows()->FloatingArrow(), nullptr);
    // The role is still given: the flag hides the preview and does not affect the selection.
    EXPECT_EQ(c.quark(2)->Role(), "A");
    c.click(9);
    EXPECT_EQ(Arrows()->FloatingArrow(), nullptr);
    EXPECT_EQ(Ends(Arrows()->ArrowAB()), "2→9");
    c.gis()->Reset();
    // The other pilot is tried too, because its root click spawns a floating arrow of its own.
    c.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    c.click(5);
    EXPECT_EQ(Arrows()->FloatingArrow(), nullptr);
    EXPECT_TRUE(Arrows()->GeneratorArrows().empty());
    c.loop.step();
    EXPECT_EQ(ArrowObjects(), 0);
}

TEST(CompassArrows, GeneratorChainsOfSeveralLengthsFadeTowardsTheirStart) {
    Circle c;
    engine::LogCapture log;
    c.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    WellFormedSelector* wf = c.room.wf;
    // The first click sets the root and the second the generator. From 0 to 7 the generator is
    // seven semitones up, which every label of the chain writes as -5.
    c.click(0);
    ASSERT_TRUE(Arrows()->FloatingArrow());
    EXPECT_TRUE(log.contains("[Compass] WF floating arrow spawned from Root=Quark_00"));
    c.click(7);
    EXPECT_EQ(Arrows()->FloatingArrow(), nullptr);
    struct Chain {
        int stacks;
        std::vector<float> alphas;
    };
    // The last arrow is opaque and each one before it loses 0.15, down to a floor of 0.3. The
    // sixth from the end would have 1 - 5 * 0.15 = 0.25 and therefore gets 0.3.
    const std::vector<Chain> chains{
        {1, {1}},
        {3, {0.7f, 0.85f, 1}},
        {5, {0.4f, 0.55f, 0.7f, 0.85f, 1}},
        {7, {0.3f, 0.3f, 0.4f, 0.55f, 0.7f, 0.85f, 1}},
        {11, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.4f, 0.55f, 0.7f, 0.85f, 1}},
    };
    for (const Chain& k : chains) {
        SCOPED_TRACE(k.stacks);
        wf->SetStackCount(k.stacks);
        const std::vector<CompassArrow*> arrows = Arrows()->GeneratorArrows();
        ASSERT_EQ(arrows.size(), k.alphas.size());
        // A chain of n arrows joins n + 1 notes, so pcs[i + 1] exists for the last arrow as well.
        const std::vector<int> pcs = wf->GetScalePitchClasses();
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            EXPECT_NEAR(arrows[i]->line()->startColor().a, k.alphas[i], 1e-5f);
            EXPECT_EQ(arrows[i]->sourceLocked()->pitchClass, pcs[i]);
            EXPECT_EQ(arrows[i]->targetLocked()->pitchClass, pcs[i + 1]);
            EXPECT_EQ(arrows[i]->intervalLabel->text(), "-5");
            EXPECT_FLOAT_EQ(arrows[i]->intervalLabelScaleMultiplier(), 1);   // only the edition halves them
        }
        EXPECT_TRUE(log.contains("[CompassArrowManager] WF generator arrows: " + std::to_string(k.stacks)));
    }
    // A note without its quark skips its two arrows; the rest are drawn.
    c.quark(9)->gameObject()->SetActive(false);
    // Four stacks from 0 give 0, 7, 2, 9, 4. Without quark 9 the arrows 2→9 and 9→4 drop out,
    // leaving 0→7 and 7→2.
    wf->SetStackCount(4);
    EXPECT_EQ(Arrows()->GeneratorArrows().size(), 2u);
    c.quark(9)->gameObject()->SetActive(true);
    // Without the fade every arrow is opaque.
    Arrows()->enableGeneratorFade = false;
    // Setting the same count again still redraws the chain, which is how the changed flag and the
    // restored quark take effect.
    wf->SetStackCount(4);
    for (CompassArrow* a : Arrows()->GeneratorArrows()) EXPECT_FLOAT_EQ(a->line()->startColor().a, 1);
    Arrows()->ClearAll();
    EXPECT_TRUE(Arrows()->GeneratorArrows().empty());
    EXPECT_TRUE(log.contains("[CompassArrowManager] ClearAll"));
}

TEST(CompassArrows, InTheEditionsSceneTheFloatingArrowStaysHiddenButItsLabelIsWritten) {
    Circle c({}, engine::AudioOutput::NullStepped, "QuastelCompass");
    c.click(0);
    CompassArrow* f = Arrows()->FloatingArrow();
    ASSERT_TRUE(f);
    // Only the drawing is suppressed. The arrow still exists and finds a target, as the checks
    // after the steps show, with its line switched off.
    EXPECT_TRUE(f->floatingPreviewSuppressed());
    c.loop.step(3);
    EXPECT_TRUE(f->floatingTargetReady());
    EXPECT_FALSE(f->line()->enabled());
    // The quark is entered directly, without a mouse, so the label must be written by the hover
    // itself and not by a frame.
    c.quark(5)->OnRaycastEnter();
    EXPECT_EQ(f->intervalLabel->text(), "+5");
    c.quark(0)->OnRaycastEnter();   // its own source: the label stays
    EXPECT_EQ(f->intervalLabel->text(), "+5");
    // Leaving a quark empties the label, even when that quark is the arrow's own source.
    c.quark(0)->OnRaycastExit();
    EXPECT_EQ(f->intervalLabel->text(), "");
    // Long scales show only the first and the last label at full size.
    c.gis()->Reset();
    c.controller()->SetActivePilot(CompassController::PilotMode::WellFormed);
    c.click(0);
    c.click(7);
    // Six stacks make seven notes, enough for the inner labels to be halved; indices 0 and 5 are
    // the ends of the six arrows.
    c.room.wf->SetStackCount(6);
    const std::vector<CompassArrow*> arrows = Arrows()->GeneratorArrows();
    ASSERT_EQ(arrows.size(), 6u);
    for (std::size_t i = 0; i < arrows.size(); ++i)
        EXPECT_FLOAT_EQ(arrows[i]->intervalLabelScaleMultiplier(), i == 0 || i == 5 ? 1.0f : 0.5f);
    c.room.wf->SetStackCount(4);   // five notes: all full size
    for (CompassArrow* a : Arrows()->GeneratorArrows()) EXPECT_FLOAT_EQ(a->intervalLabelScaleMultiplier(), 1);
}

TEST(CompassArrows, InFlatModeTheFloatingEndFollowsTheMouseAndFallsBackOverEmptySpace) {
    Room room;
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    room.quark(0)->OnRaycastClick();
    CompassArrow* f = Arrows()->FloatingArrow();
    ASSERT_TRUE(f);
    // No frame has passed since the click, so the free end has no position yet and the line stays
    // off instead of pointing somewhere arbitrary.
    EXPECT_FALSE(f->floatingTargetReady());
    EXPECT_FALSE(f->line()->enabled());
    // Over the sky to the upper left: nothing within 50 m, the end 4 m along the mouse ray.
    const engine::Vector2 sky{200, 650};
    si::MouseMove(sky);
    room.loop.step(2);
    // The expected end is worked out from the camera's own ray through the same screen point, so
    // the check does not depend on where the camera stands.
    const engine::Ray ray = cam->ScreenPointToRay(sky);
    EXPECT_TRUE(f->floatingTargetReady());
    EXPECT_TRUE(f->line()->enabled());
    EXPECT_LT(engine::Distance(f->line()->GetPosition(1), ray.origin + ray.direction * 4.0f), 1e-3f);
    // The near end stays on the source quark while the far end follows the mouse.
    EXPECT_LT(engine::Distance(f->line()->GetPosition(0), room.quark(0)->transform()->position()), 1e-4f);
    // Onto quark 3: the end sits on it, and its label reads the interval to it.
    const engine::Vector3 three = cam->WorldToScreenPoint(room.quark(3)->transform()->position());
    // Only x and y are passed on; the third component of the projected point is no part of a mouse
    // position.
    si::MouseMove({three.x, three.y});
    room.loop.step(2);
    // The tolerance is much wider than over the sky, so the end may lie on the quark's surface as
    // well as at its centre.
    EXPECT_LT(engine::Distance(f->line()->GetPosition(1), room.quark(3)->transform()->position()), 0.5f);
    EXPECT_EQ(f->intervalLabel->text(), "+3");
}
