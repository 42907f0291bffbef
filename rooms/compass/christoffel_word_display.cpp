/*
 * Turns the selected scale into a word of step letters and animates the text that shows it. A
 * selection event leads to Refresh, which sets the text, a target scale and, for a newly
 * highlighted word, a glow timer; Update then eases size and colour towards them frame by frame.
 * While an override is active, Refresh and Clear return at once, so selection changes made
 * meanwhile show up when ClearOverride calls Refresh.
 */
#include "rooms/compass/christoffel_word_display.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "frame/records/session_recorders.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;
using compass::Mod;

namespace {
constexpr const char* kEditionScene = "QuastelCompass";
}

std::string ChristoffelWordDisplay::StepWord(const std::vector<int>& scale, int m) {
    if (scale.size() < 2 || m <= 0) return "";
    const int r = scale.front();
    std::vector<int> s = scale;
    // Orders the notes by their distance above the root, so the root sorts first whatever order
    // the list came in: with m = 12, {0, 7, 2, 9, 4} becomes {0, 2, 4, 7, 9}.
    std::stable_sort(s.begin(), s.end(), [&](int x, int y) { return Mod(x + m - r, m) < Mod(y + m - r, m); });
    std::vector<int> steps;
    int sum = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        steps.push_back(Mod(s[i + 1] + m - s[i], m));
        sum += steps.back();
    }
    // The closing step leads from the last note back to the root, so the word has one letter per
    // note: steps 2, 2, 3, 2 sum to 9 and the last is 3, which gives "aabab".
    steps.push_back(Mod(m - sum, m));
    std::map<int, char> letters;
    std::string word;
    for (int d : steps) {
        auto it = letters.find(d);
        // Letters follow first appearance, not size: steps 3, 2, 2, 3, 2 read "abbab".
        if (it == letters.end()) it = letters.emplace(d, static_cast<char>('a' + letters.size())).first;
        word.push_back(it->second);
    }
    return word;
}

std::string ChristoffelWordDisplay::ComputeWord() const {
    const WellFormedSelector* wf = wfSelector.get();
    if (!wf) return "";
    const CompassController* c = CompassController::Instance();
    const int m = c && c->contentMode() == CompassController::ContentMode::Rhythm ? c->rhythmPoints : 12;
    return StepWord(wf->GetScalePitchClasses(), m);
}

void ChristoffelWordDisplay::Start() {
    // Must come before _targetScale is taken from smallScale below.
    if (SceneManager::GetActiveScene().name() == kEditionScene) {
        smallScale *= 0.75f;
        largeScale *= 0.75f;
    }
    if (!wfSelector) wfSelector = FindObjectOfType<WellFormedSelector>();
    if (WellFormedSelector* wf = wfSelector.get()) {
        _refreshId = wf->OnSelectionChanged.add([this] { Refresh(); });
        _clearId = wf->OnReset.add([this] { Clear(); });
        // Remembers which selector holds the listeners, so OnDestroy removes them from that one
        // even if wfSelector is reassigned later.
        _subscribed = wf;
    }
    if (TextMesh* t = wordText.get()) t->setText("");
    _targetScale = smallScale;
}

void ChristoffelWordDisplay::OnDestroy() {
    if (WellFormedSelector* wf = _subscribed.get()) {
        wf->OnSelectionChanged.remove(_refreshId);
        wf->OnReset.remove(_clearId);
    }
}

void ChristoffelWordDisplay::Refresh() {
    TextMesh* t = wordText.get();
    if (!t || _override) return;
    const std::string word = ComputeWord();
    t->setText(word);
    const int distinct = static_cast<int>(std::set<char>(word.begin(), word.end()).size());
    if (!word.empty() && distinct <= 2) {
        // Glow and session record happen on the change from plain to highlighted; going from one
        // highlighted word straight to another repeats neither.
        if (!_highlighted) {
            _glowRemaining = glowDuration;
            CompassSession::RecordWFScale();
        }
        _targetScale = largeScale;
        _highlighted = true;
    } else {
        _targetScale = smallScale;
        _highlighted = false;
    }
    Debug::Log(Format("[ChristoffelWordDisplay] word='{0}' distinct={1} highlight={2}", word, distinct, _highlighted));
}

void ChristoffelWordDisplay::Clear() {
    if (_override) return;
    if (TextMesh* t = wordText.get()) t->setText("");
    // Dropping the flag lets the next short word glow and be recorded again.
    _highlighted = false;
    _glowRemaining = 0;
    _targetScale = smallScale;
}

void ChristoffelWordDisplay::SetOverride(const std::string& text) {
    TextMesh* t = wordText.get();
    if (!t) return;
    _override = true;
    t->setText(text);
    _glowRemaining = 0;
    _targetScale = largeScale;
}

void ChristoffelWordDisplay::ClearOverride() {
    if (!_override) return;
    _override = false;
    Refresh();
}

void ChristoffelWordDisplay::Update() {
    TextMesh* t = wordText.get();
    if (!t) return;
    Transform* tt = t->transform();
    float s = tt->localScale().x;
    // Covers a fraction of the remaining gap per frame: at speed 4 and 0.02 s that is 8 percent.
    // The clamp keeps a long frame from overshooting the target.
    s += (_targetScale - s) * Mathf::Clamp01(Time::deltaTime() * scaleSpeed);
    tt->setLocalScale(Vector3(s));
    if (_glowRemaining > 0) {
        _glowRemaining -= Time::deltaTime();
        t->color = Color::Lerp(normalColor, glowColor, Mathf::Clamp01(_glowRemaining / glowDuration));
    } else {
        t->color = normalColor;
    }
    if (const Camera* cam = Camera::main()) {
        transform()->LookAt(cam->transform());
        transform()->Rotate(Vec3::up, 180, Space::Self);
    }
}

}  // namespace museum
