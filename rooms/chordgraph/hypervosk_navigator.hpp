#pragma once
// Where the visitor is in the chord graph: the current chord and tesseract. It steps along the
// eight directions within the current tesseract (each refusal logged with its reason), switches
// tesseract at hub chords, glides on the autopilot's announced journeys, and goes straight to
// any chord for the Tristan-chord demonstration. A follower marker glides between the chords; on
// arrival the chord sounds, the node renderer highlights it, the lattice learns the new place
// and `OnNodeChanged` tells the panels.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"
#include "services/autopilot/journey_announcer.hpp"

namespace museum {

class EdgeFaceRenderer;
struct TetraquarkNode;
struct TetraquarkMembership;

class HyperVoskNavigator : public engine::Component {
public:
    static inline HyperVoskNavigator* Instance = nullptr;
    using LabelMode = TetraquarkRenderer::LabelMode;

    engine::Ref<TetraquarkRenderer> tetraquarkRenderer;
    engine::Ref<EdgeFaceRenderer> edgeFaceRenderer;
    std::string startNodeId = "Cdim7";
    std::string startTesseract = "T1";
    float moveDuration = 1;  // seconds, when a caller gives no positive time
    engine::Ref<engine::GameObject> followerTemplate;
    float followerSize = 1;

    // Empty until the data set has loaded.
    std::string CurrentNodeId;
    std::string CurrentTesseract;
    bool IsMoving = false;
    // After every change of chord or tesseract, and once after start-up.
    engine::Event<> OnNodeChanged;

    void TryMove(const std::string& direction);
    bool TesseractSwitch(const std::string& tesseract);
    bool CanSwitchToTesseract(const std::string& tesseract) const;
    // The neighbour's label in that direction, or empty text.
    std::string GetDestinationPreview(const std::string& direction, LabelMode mode) const;
    // Whether the current chord has a neighbour in that direction that the data set knows.
    bool HasNeighbor(const std::string& direction) const;
    // None when the data set is not there or the chord is unknown.
    engine::RoutineHandle GoToNodeDirect(const std::string& nodeId, const std::string& tesseract, float duration,
                                         bool playSound);
    // The autopilot's announcement: one step in direction `index` (0..7) taking `duration` seconds.
    void BeginJourneyTo(int index, float duration);
    void SetActiveTesseract(const std::string& tesseract);
    void SetFollowerSize(float size);

    engine::GameObject* Follower() const { return _follower.get(); }
    // Where a chord is drawn in a tesseract (the renderer's object, else its projected corner).
    engine::Vector3 NodePosition(const std::string& nodeId, const std::string& tesseract) const;

    HyperVoskNavigator() = default;
    HyperVoskNavigator(const HyperVoskNavigator&) = delete;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine Initialise();
    engine::Routine Glide(std::string from, std::string to, std::string targetTesseract, float duration);
    engine::Routine Direct(std::string nodeId, std::string tesseract, float duration, bool playSound);
    void Arrive(const TetraquarkNode* arrived);
    void PlaceFollower();
    void ApplyTesseract(const std::string& tesseract);
    const TetraquarkMembership* CurrentMembership() const;

    engine::Ref<engine::GameObject> _follower;
    engine::Ref<IJourneyAnnouncer> _autopilot;
    engine::RoutineHandle _direct;
    bool _projectorSubscribed = false;
    bool _placeAfterProjection = false;  // a projection change waits for the chords to move
    void OnProjectionChanged() { _placeAfterProjection = true; }
};

}  // namespace museum
