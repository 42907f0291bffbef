/*
 * Builds a scale by stacking one interval on a root quark, and keeps only the root, the generator,
 * the step count and two flags. GetScalePitchClasses works the notes out afresh from these at each
 * call. A generator of -1 means none is chosen yet, and the stacking and playing methods then do
 * nothing. Changes to the generator or the step count raise the event first and ask for sound
 * after it.
 */
#include "rooms/compass/well_formed_selector.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_sequence_player.hpp"
#include "rooms/compass/gis_selector.hpp"

namespace museum {

using namespace engine;
using compass::Mod;

void WellFormedSelector::Awake() {
    if (_instance && _instance != this) {
        Destroy(this);
        return;
    }
    _instance = this;
}

void WellFormedSelector::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// Euclid's algorithm on absolute values: 8 and 12 give 4. Gcd(0, m) is m, so a generator of 0 has
// an orbit of one note.
int WellFormedSelector::Gcd(int a, int b) {
    a = std::abs(a);
    b = std::abs(b);
    while (b != 0) {
        const int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

int WellFormedSelector::OrbitSize() const {
    if (_generator < 0) return 0;
    const int m = CompassController::CurrentModulus();
    const int g = Gcd(_generator, m);
    return g == 0 ? 0 : m / g;
}

// The root is already one note of the orbit, so one step fewer fills it: with modulus 12,
// generator 7 allows 11 steps and generator 8 allows 2. The floor of 1 keeps the first step legal
// for an orbit of one.
int WellFormedSelector::MaxStackCount() const { return _generator < 0 ? 0 : std::max(1, OrbitSize() - 1); }

bool WellFormedSelector::CanAdd() const { return _root && _generator >= 0 && _stackCount < MaxStackCount(); }
bool WellFormedSelector::CanRemove() const { return _root && _generator >= 0 && _stackCount > 1; }

void WellFormedSelector::OnQuarkClicked(CompassQuark* quark) {
    if (!quark) return;
    if (!_root) {
        _root = quark;
        quark->SetRole("Root");
        _generator = -1;
        _stackCount = 0;
        DimNonRoot();
        OnSelectionChanged.invoke();
        return;
    }
    if (_generator < 0 && quark != _root.get()) {
        const int m = CompassController::CurrentModulus();
        // The interval is measured upward from the root: root 9 and a click on 4 give 12 + 4 - 9 =
        // 7 with modulus 12.
        _generator = Mod(m + quark->pitchClass - _root->pitchClass, m);
        _stackCount = 1;
        quark->SetRole("");
        OnSelectionChanged.invoke();
        PlayScale();
    }
    // Any other click is ignored: a new root or generator needs a reset (or, for the root, SetRootToPc).
}

void WellFormedSelector::AddStack() {
    if (!CanAdd()) return;
    ++_stackCount;
    OnSelectionChanged.invoke();
    PlayScale();
}

void WellFormedSelector::RemoveStack() {
    if (!CanRemove()) return;
    --_stackCount;
    OnSelectionChanged.invoke();
    PlayScale();
}

// Clamps n into 1..MaxStackCount, and announces and plays even when the count stays the same.
void WellFormedSelector::SetStackCount(int n) {
    if (!_root || _generator < 0) return;
    _stackCount = n <= 0 ? 1 : std::min(n, MaxStackCount());
    OnSelectionChanged.invoke();
    PlayScale();
}

void WellFormedSelector::SetRootToPc(int targetPc) {
    const CompassController* c = CompassController::Instance();
    if (!c || c->quarks.empty()) return;
    CompassQuark* found = GISSelector::FindQuarkAtPc(c->quarks, targetPc);
    if (!found || found == _root.get()) return;
    if (CompassQuark* old = _root.get()) old->ClearRole();
    _root = found;
    found->SetRole("Root");
    // Before a generator is chosen, the old root has just lost its role and must be marked like
    // the other quarks again.
    if (_generator < 0) DimNonRoot();
    OnSelectionChanged.invoke();
}

void WellFormedSelector::ToggleDirection() {
    _directionUp = !_directionUp;
    OnSelectionChanged.invoke();
}

void WellFormedSelector::ToggleSymmetric() {
    if (!_root || _generator < 0) return;
    _symmetric = !_symmetric;
    OnSelectionChanged.invoke();
}

void WellFormedSelector::Reset() {
    // The root is cleared on its own because UndimAll does nothing without a controller.
    if (CompassQuark* root = _root.get()) root->ClearRole();
    UndimAll();
    _root = nullptr;
    _directionUp = true;
    _symmetric = false;
    _generator = -1;
    _stackCount = 0;
    OnReset.invoke();
    OnSelectionChanged.invoke();
}

std::vector<int> WellFormedSelector::GetScalePitchClasses() const {
    if (!_root || _generator < 0) return {};
    const int m = CompassController::CurrentModulus();
    const int step = _directionUp ? _generator : Mod(m - _generator, m);
    const int max = MaxStackCount();
    // The count is clamped again because the modulus is read anew here and may allow fewer steps
    // than when the count was set; _stackCount itself is not changed.
    const int n = std::min(_stackCount, max);
    if (n != _stackCount)
        Debug::LogWarning(Format("[WF] GetScalePitchClasses: clamped StackCount {0} → {1} (MaxStackCount={2})",
                                 _stackCount, n, max));
    const int r = Mod(_root->pitchClass, m);
    std::vector<int> scale;
    scale.reserve(static_cast<std::size_t>(std::max(n, 0) + 1));
    scale.push_back(r);
    for (int i = 1; i <= n; ++i) scale.push_back(Mod(r + i * step, m));
    // Mirroring about the root gives the same notes as turning the direction, so both together
    // cancel out. With modulus 12, root 2, generator 7 and three steps, the upward scale 2, 9, 4,
    // 11 becomes 2, 7, 0, 5 either way.
    if (_symmetric)
        for (int& x : scale) x = Mod(2 * r - x, m);
    return scale;
}

void WellFormedSelector::PlayScale() {
    if (CompassSequencePlayer* player = CompassSequencePlayer::Find()) player->PlayWFScale();
}

void WellFormedSelector::PlayScaleOrdered() {
    if (!_root || _generator < 0) return;
    std::vector<int> scale = GetScalePitchClasses();
    if (scale.empty()) return;
    const int m = CompassController::CurrentModulus();
    const int r = Mod(_root->pitchClass, m);
    // Orders the notes by height above the root, which therefore comes first and is the note the
    // closure returns to: 2, 9, 4, 11 plays as 2, 4, 9, 11 and then 2.
    std::stable_sort(scale.begin(), scale.end(), [&](int x, int y) { return Mod(x + m - r, m) < Mod(y + m - r, m); });
    if (CompassSequencePlayer* player = CompassSequencePlayer::Find()) player->PlayWithFollower(scale, true);
}

void WellFormedSelector::DimNonRoot() {
    const CompassController* c = CompassController::Instance();
    if (!c) return;
    for (const Ref<CompassQuark>& q : c->quarks)
        if (CompassQuark* quark = q.get())
            if (quark != _root.get()) quark->SetRole("");
}

void WellFormedSelector::UndimAll() {
    const CompassController* c = CompassController::Instance();
    if (!c) return;
    for (const Ref<CompassQuark>& q : c->quarks)
        if (q) q->ClearRole();
}

}  // namespace museum
