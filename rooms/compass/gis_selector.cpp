/*
 * Turns clicks on quarks into a chain of up to three pitch classes and gives it out as quarks, as
 * numbers or as sound. _state counts the filled slots and decides what the next click means.
 * Reversal and mirroring are flags applied when the chain is read, so toggling them leaves the
 * slots alone. OrderedPitchClasses sorts what GetGISPitchClasses returns, and PlayGISOrdered hands
 * that to the player.
 */
#include "rooms/compass/gis_selector.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_sequence_player.hpp"

namespace museum {

using namespace engine;
using compass::Mod;

namespace {
// A quark's pitch class as the arithmetic reads it: reduced into 0..m-1.
int PcOf(const CompassQuark* q, int m) { return Mod(q->pitchClass, m); }
}  // namespace

void GISSelector::Awake() {
    if (_instance && _instance != this) {
        Destroy(this);
        return;
    }
    _instance = this;
}

// A surplus selector is destroyed too, so only the registered one may empty the pointer.
void GISSelector::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GISSelector::Assign(Ref<CompassQuark>& slot, CompassQuark* q, const char* role) {
    if (CompassQuark* old = slot.get()) old->ClearRole();
    slot = q;
    if (q) q->SetRole(role);
}

void GISSelector::Clear(Ref<CompassQuark>& slot) {
    if (CompassQuark* old = slot.get()) old->ClearRole();
    slot = nullptr;
}

void GISSelector::Announce(int state) {
    _state = state;
    OnStateChanged.invoke(_state);
}

// Picking A again drops everything, picking B again drops B and any C after it, and a fourth quark
// takes the place of C. With quarks 0, 4 and 7 chosen, a click on 4 leaves A alone and state 1.
void GISSelector::OnQuarkClicked(CompassQuark* quark) {
    if (!quark) return;
    const CompassQuark* a = QuarkA.get();
    const CompassQuark* b = QuarkB.get();
    const CompassQuark* c = QuarkC.get();
    switch (_state) {
        case 0:
            Assign(QuarkA, quark, "A");
            Announce(1);
            return;
        case 1:
            if (quark == a) return ClearAll();
            Assign(QuarkB, quark, "B");
            Announce(2);
            return;
        case 2:
            if (quark == a) return ClearAll();
            if (quark == b) {
                Clear(QuarkB);
                Announce(1);
                return;
            }
            Assign(QuarkC, quark, "C");
            Announce(3);
            return;
        case 3:
            if (quark == a) return ClearAll();
            if (quark == b) {
                Clear(QuarkB);
                Clear(QuarkC);
                Announce(1);
                return;
            }
            if (quark == c) {
                Clear(QuarkC);
                Announce(2);
                return;
            }
            Clear(QuarkC);
            Assign(QuarkC, quark, "C");
            Announce(3);
            return;
        default:
            return;
    }
}

// Slots, flags and state are all cleared before the first event, so a listener to OnReset already
// reads an empty selection.
void GISSelector::ClearAll() {
    Clear(QuarkA);
    Clear(QuarkB);
    Clear(QuarkC);
    _reversed = false;
    _symmetric = false;
    _state = 0;
    OnReset.invoke();
    OnStateChanged.invoke(0);
}

void GISSelector::Reverse() {
    _reversed = !_reversed;
    OnStateChanged.invoke(_state);
}

void GISSelector::ToggleSymmetric() {
    if (!QuarkA) return;
    _symmetric = !_symmetric;
    OnStateChanged.invoke(_state);
}

CompassQuark* GISSelector::EffectiveQuarkB() const { return _symmetric ? MirrorOf(QuarkB.get()) : QuarkB.get(); }
CompassQuark* GISSelector::EffectiveQuarkC() const { return _symmetric ? MirrorOf(QuarkC.get()) : QuarkC.get(); }

CompassQuark* GISSelector::MirrorOf(CompassQuark* q) const {
    const CompassQuark* a = QuarkA.get();
    if (!q || !a) return q;
    const int m = CompassController::CurrentModulus();
    const int p = PcOf(q, m);
    // Reflection about a: with modulus 12, a = 2 and p = 7 give 4 - 7 = -3, which reduces to 9. A
    // quark at a itself or half the circle away (8 here) maps onto itself.
    const int mirrored = Mod(2 * PcOf(a, m) - p, m);
    if (mirrored == p) return q;
    const CompassController* c = CompassController::Instance();
    if (!c) return q;
    if (CompassQuark* found = FindQuarkAtPc(c->quarks, mirrored)) return found;
    Debug::LogWarning(Format(
        "[Compass] GIS MirrorOf: no active quark at mirrored pc {0} (orig pc={1}); falling back to original", mirrored,
        p));
    return q;
}

// Compares pc with the stored pitch class unreduced, skips inactive quarks and returns the first
// match, or null.
CompassQuark* GISSelector::FindQuarkAtPc(const std::vector<Ref<CompassQuark>>& quarks, int pc) {
    for (const Ref<CompassQuark>& q : quarks)
        if (CompassQuark* quark = q.get())
            if (quark->gameObject()->activeSelf() && quark->pitchClass == pc) return quark;
    return nullptr;
}

std::vector<int> GISSelector::GetGISPitchClasses() const {
    const int m = CompassController::CurrentModulus();
    // -1 marks an empty slot. The tests below rely on the slots filling without gaps, c only after
    // b.
    const int a = QuarkA ? PcOf(QuarkA.get(), m) : -1;
    const int b = QuarkB ? PcOf(QuarkB.get(), m) : -1;
    const int c = QuarkC ? PcOf(QuarkC.get(), m) : -1;
    std::vector<int> list;
    if (c >= 0)
        list = _reversed ? std::vector<int>{c, b, a} : std::vector<int>{a, b, c};
    else if (b >= 0)
        list = _reversed ? std::vector<int>{b, a} : std::vector<int>{a, b};
    else if (a >= 0)
        list = {a};
    // Mirroring leaves a in place: 0, 4, 7 becomes 0, 8, 5 with modulus 12. This is arithmetic
    // alone, without the quark lookup and fallback of MirrorOf.
    if (_symmetric && a >= 0)
        for (int& x : list) x = Mod(2 * a - x, m);
    return list;
}

void GISSelector::TransposeToAnchor(int targetAPc) {
    if (!QuarkA) return;
    const int m = CompassController::CurrentModulus();
    const int a = PcOf(QuarkA.get(), m);
    const int d = Mod(targetAPc + m - a, m);
    if (d == 0) return;
    const CompassController* c = CompassController::Instance();
    if (!c || c->quarks.empty()) return;
    const int b2 = QuarkB ? Mod(d + PcOf(QuarkB.get(), m), m) : -1;
    const int c2 = QuarkC ? Mod(d + PcOf(QuarkC.get(), m), m) : -1;
    // All lookups come before the slots change, so a missing new A leaves the selection as it was.
    CompassQuark* newA = FindQuarkAtPc(c->quarks, targetAPc);
    if (!newA) return;
    CompassQuark* newB = b2 >= 0 ? FindQuarkAtPc(c->quarks, b2) : nullptr;
    // A chain has no gaps: without its b the system keeps no c either.
    CompassQuark* newC = newB && c2 >= 0 ? FindQuarkAtPc(c->quarks, c2) : nullptr;
    // The old roles go before any new one is set: moving 0, 4, 8 up by 4 makes the old B the new
    // A, and clearing it later would wipe its fresh role.
    for (Ref<CompassQuark>* slot : {&QuarkA, &QuarkB, &QuarkC})
        if (CompassQuark* old = slot->get()) old->ClearRole();
    QuarkA = newA;
    QuarkB = newB;
    QuarkC = newC;
    newA->SetRole("A");
    if (newB) newB->SetRole("B");
    if (newC) newC->SetRole("C");
    // The state follows the slots actually filled.
    _state = std::min(_state, newC ? 3 : newB ? 2 : 1);
    OnStateChanged.invoke(_state);
}

std::vector<int> GISSelector::OrderedPitchClasses() const {
    if (!QuarkA) return {};
    std::vector<int> list = GetGISPitchClasses();
    if (list.empty()) return list;
    const int m = CompassController::CurrentModulus();
    const int a = PcOf(QuarkA.get(), m);
    // Sorts by distance above a, so a comes first: with modulus 12, a = 9, b = 5, c = 2 lie at
    // distances 0, 8, 5 and give 9, 2, 5. The sort undoes any reversal from GetGISPitchClasses, so
    // it is applied again below.
    std::stable_sort(list.begin(), list.end(),
                     [&](int x, int y) { return Mod(x + m - a, m) < Mod(y + m - a, m); });
    if (_reversed) std::reverse(list.begin(), list.end());
    return list;
}

void GISSelector::PlayGISOrdered() {
    const std::vector<int> list = OrderedPitchClasses();
    if (list.empty()) return;
    if (CompassSequencePlayer* player = CompassSequencePlayer::Find()) player->PlaySequenceByPitchClasses(list);
}

}  // namespace museum
