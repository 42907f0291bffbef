/*
 * Turns key flags into a glide of the probe between tabulated points and lets the touched objects
 * answer. While a glide runs, Update interpolates and returns before ReadKeys, so keys pressed
 * meanwhile start nothing. At rest, ReadKeys steps the note values held in VodaviVoices for the
 * current dimension, saves the start pose and sets the next target. Update publishes the moving
 * flag to V::moving, and VoiceCollider waits for it to clear before sounding. The cubes ignore
 * that flag and light on contact alone.
 */
#include "rooms/voices/move_probe.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/format.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/renderers.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/vodavi_voices.hpp"

namespace museum {

using namespace engine;
using V = VodaviVoices;

namespace {

std::string RotationText(const Quaternion& q) { return ToString(Vector4(q.x, q.y, q.z, q.w)); }

// Both tests run, so with an up and a down key held the value takes one call each way, in that
// order.
void Step(int& value, bool up, bool down) {
    if (up) V::keepInScale(value, true);
    if (down) V::keepInScale(value, false);
}

}  // namespace

// Target and start are set to where the probe already stands; otherwise the distance test at the
// end of Update would send it off to the zero vector before any key was pressed.
void MoveProbe::Start() {
    moving = false;
    if (GameObject* p = probe.get()) pos = nextpos = p->transform()->localPosition();
}

// V::onSingle is stepped even for free voices, although the target then comes from the first
// voice; the debug text reports the earlier onSingle in both cases.
void MoveProbe::TargetSingle(bool freeVoices) {
    const int old = V::onSingle;
    Step(V::onSingle, V::keyT || V::keyR, V::keyF || V::keyD);
    if (V::keyX) V::onSingle = 0;
    // Among the free voices the probe goes to the first voice's note.
    const int note = freeVoices ? V::quadChordi[0] : V::onSingle;
    // The second modulo brings negative notes into the table's range: -1 % 12 is -1, plus 12 is
    // 11, so note -1 takes entry 11.
    const int at = ((note % 12) + 12) % 12;
    nextpos = V::singlePos[at];
    nextrot = V::singleRot[at];
    Vodavi::debAddTxt[3] = "Single " + std::to_string(old) + " -> " + ToString(nextpos) + " Q" + RotationText(nextrot);
}

void MoveProbe::ReadKeys(Transform* t) {
    // The probe's target is chosen by a voice key only: X sends it to the origin's note, pair
    // or triple until the next key, and a new layout waits for a key too.
    if (!(V::keyR || V::keyT || V::keyY || V::keyU || V::keyI || V::keyO || V::keyF || V::keyG || V::keyH || V::keyD ||
          V::keyJ || V::keyX))
        return;
    // The start pose is taken from the transform itself, so the interpolation in Update begins
    // exactly where the probe is seen.
    moving = true;
    pos = t->localPosition();
    rot = t->localRotation();
    switch (V::nDim) {
        case 0: {
            const std::array<int, 4> old = V::quadChordi;
            const bool up[4] = {V::keyT, V::keyY, V::keyU, V::keyI};
            const bool down[4] = {V::keyF, V::keyG, V::keyH, V::keyJ};
            // R and D move the four voices together, including those past nVoices, while the other
            // keys move one voice each.
            for (int k = 0; k < 4; ++k) Step(V::quadChordi[k], up[k] || V::keyR, down[k] || V::keyD);
            if (V::keyX) V::quadChordi = {0, 3, 6, 9};
            const int n = std::clamp(V::nVoices, 1, 4);
            // Sorting covers the sounding voices alone: with n = 3, {9, 2, 6, 0} becomes {2, 6, 9,
            // 0}. It comes before the sum because it changes which voice is first.
            if (V::keyO || V::ostrelAutoOrder) std::sort(V::quadChordi.begin(), V::quadChordi.begin() + n);
            std::string line = "Quad Quad " + std::to_string(V::nVoices) + " -> (";
            for (int v : old) line += std::to_string(v) + ",";
            line += ")";
            for (int v : V::quadChordi) line += std::to_string(v) + ",";
            Vodavi::debAddTxt[3] = line + ")";
            // Worked cases for n = 3: {4, 4, 4} sums to 12 = 3 * 4 and gives note 4; {0, 3, 6}
            // sums to 9, not 0, and hides the probe; {3, 0, 6} also sums to 9 = 3 * 3 and gives
            // note 3.
            int sum = 0;
            for (int v = 0; v < n; ++v) sum += V::quadChordi[v];
            // The mean equals the first voice exactly when the sum is n times it.
            _noTarget = sum != n * V::quadChordi[0];
            if (_noTarget) {
                // No note to stand for the voices: the probe hides until a key gives it one.
                moving = false;
                probe->SetActive(false);
            } else {
                TargetSingle(true);
            }
            break;
        }
        case 1:
            TargetSingle(false);
            break;
        case 2: {
            const int oi = V::onDoublei, oj = V::onDoublej;
            Step(V::onDoublei, V::keyT || V::keyR, V::keyF || V::keyD);
            Step(V::onDoublej, V::keyY || V::keyR, V::keyG || V::keyD);
            // X undoes the steps just made, so the chosen pair is kept while the probe alone goes
            // to the origin.
            if (V::keyX) {
                V::onDoublei = oi;
                V::onDoublej = oj;
                nextpos = V::doublePos[0][0];
            } else {
                // The stepped values index the table directly, without the wrapping used for
                // single notes, so they must stay within its bounds.
                nextpos = V::doublePos[V::onDoublei][V::onDoublej];
                if (V::showMode == 2) nextrot = V::singleRot[V::onDoublei];
            }
            Vodavi::debAddTxt[3] = "Double (" + std::to_string(oi) + "," + std::to_string(oj) + ") -> (" +
                                   std::to_string(V::onDoublei) + "," + std::to_string(V::onDoublej) + ")";
            break;
        }
        case 3: {
            const int oi = V::onTriplei, oj = V::onTriplej, ok = V::onTriplek;
            Step(V::onTriplei, V::keyT || V::keyR, V::keyF || V::keyD);
            Step(V::onTriplej, V::keyY || V::keyR, V::keyG || V::keyD);
            Step(V::onTriplek, V::keyU || V::keyR, V::keyH || V::keyD);
            if (V::keyX) {
                V::onTriplei = oi;
                V::onTriplej = oj;
                V::onTriplek = ok;
                nextpos = V::triplePos[0][0][0];
            } else {
                nextpos = V::triplePos[V::onTriplei][V::onTriplej][V::onTriplek];
            }
            Vodavi::debAddTxt[3] = "Triple (" + std::to_string(oi) + "," + std::to_string(oj) + "," +
                                   std::to_string(ok) + ") -> (" + std::to_string(V::onTriplei) + ", " +
                                   std::to_string(V::onTriplej) + ", " + std::to_string(V::onTriplek) + ")";
            break;
        }
        default: break;
    }
}

void MoveProbe::Update() {
    V::moving = moving;
    GameObject* p = probe.get();
    if (!p) return;
    // The hidden state belongs to the free voices; leaving that layout clears it, and the next
    // line shows the probe again.
    if (V::nDim != 0) _noTarget = false;
    // The two flags are equal exactly when the object's state is wrong, for example active with no
    // target, so SetActive runs just on a change.
    if (p->activeSelf() == _noTarget) p->SetActive(!_noTarget);
    Transform* t = p->transform();
    if (moving) {
        onMoveTime += Time::deltaTime();
        // With moveTime 0.5 and 0.25 seconds elapsed, f is 0.5. A moveTime of zero or less gives
        // 1, which arrives in one frame without a division by zero.
        const float f = std::clamp(moveTime > 0 ? onMoveTime / moveTime : 1.0f, 0.0f, 1.0f);
        t->setLocalPosition(pos + (nextpos - pos) * f);
        t->setLocalRotation(Lerp(rot, nextrot, f));
        // The limit is on the squared distance, so 1e-10 means about 0.00001 units.
        if (SqrMagnitude(t->localPosition() - nextpos) < 1e-10f) {
            moving = false;
            pos = nextpos;
            rot = nextrot;
        }
        V::modelMoving = false;
        return;
    }
    // Cleared on each resting frame, so the next glide counts its time from zero.
    onMoveTime = 0;
    ReadKeys(t);
    if (SqrMagnitude(t->localPosition() - nextpos) >= 1e-10f) moving = true;
}

void VoiceCollider::Start() { myAudio = GetComponent<AudioSource>(); }

// Stay is used rather than enter because the probe may arrive while still gliding; the test
// repeats until it rests. The isPlaying check keeps repeated calls from restarting the sound.
void VoiceCollider::OnTriggerStay(Collider* other) {
    if (!other || other->gameObject()->name() != "Probe") return;
    AudioSource* a = myAudio.get();
    if (a && !V::moving && !a->isPlaying()) a->Play();
}

void VoiceCollider::OnTriggerExit(Collider* other) {
    if (!other || other->gameObject()->name() != "Probe") return;
    if (AudioSource* a = myAudio.get()) a->Stop();
}

// Swaps which shared material is shown; recolouring the material instead would change every cube
// that uses it.
void VarnowCubeColl::Show(const std::shared_ptr<Material>& m) {
    if (auto* r = GetComponent<MeshRenderer>()) r->setSharedMaterial(m);
}

void VarnowCubeColl::Start() { Show(matOff); }

void VarnowCubeColl::OnTriggerEnter(Collider* other) {
    if (other && other->gameObject()->CompareTag("Probe")) Show(matOn);
}

void VarnowCubeColl::OnTriggerExit(Collider* other) {
    if (other && other->gameObject()->CompareTag("Probe")) Show(matOff);
}

}  // namespace museum
