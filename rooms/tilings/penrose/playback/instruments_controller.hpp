#pragma once
// The component that turns clicks on the Penrose tiling into music, on the tiling's root
// beside the tiles controller. A click names an element; the controller finds its star and
// ring, builds the tour's path from the clicked element, reserves the lowest free voice and
// hands the path to a path player, which schedules the instrument's clip on the audio clock
// and walks the voice's follower ball (or a carrier copy) over the tiles. A second click on
// the tour stops it; a click on a tour that waits cancels it. While tours run, a new one
// waits for the next step boundary of the running tours (a quantised start), so that every
// voice keeps one grid of steps.
//
// It also holds the two sound sets and which instrument plays each star, loads their clips
// one a frame, lends the six voice followers and makes carrier copies, keeps the trails of
// stopped players fading, sets the user's light and the follower lights and colours, and
// flashes the path a click would start while the pointer rests on a tile. Random chains and
// the paths of the recorded work live here too (their own files).
//
// Every outcome of a click is a log line; a failure while handling one is caught, logged,
// and gives back the voice it had reserved.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/base/random.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/light.hpp"
#include "rooms/tilings/penrose/playback/instruments.hpp"
#include "rooms/tilings/penrose/playback/path_player.hpp"
#include "rooms/tilings/penrose/playback/path_player_host.hpp"
#include "rooms/tilings/penrose/playback/random_transitions.hpp"
#include "rooms/tilings/penrose/playback/tour_key.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiles_links.hpp"

namespace engine {
class AudioClip;
class Material;
}  // namespace engine

namespace museum::RizezOvorido {

class RizezOvoridoTile;

class RizezOvoridoInstrumentsController : public engine::Component,
                                          public IRizezOvoridoInstruments,
                                          public IPathPlayerHost {
public:
    using Ring = RizezOvoridoInstrument::Ring;
    using TourKey = museum::RizezOvorido::TourKey;

    enum class SoundMode : std::int32_t { Ilvane = 0, Dorvan = 1 };

    // A tour that waits for its quantised start.
    struct PendingStart {
        TourKey key;
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1;
        float spatialBlend = 1;
        std::vector<std::string> path;
        std::string startElementId;
        double boundaryDsp = 0;
    };

    // One Random chain.
    struct Chain {
        int serial = 0;
        TourKey key;
        std::shared_ptr<PendingStart> pending;
        engine::Ref<RizezOvoridoPathPlayer> player;
        std::vector<std::string> recent;
        std::optional<TourKey> reserved;
    };

    // --- fields, in the order of their records -------------------------------------------------
    static constexpr int RandomChainCap = 4;

private:
    std::vector<std::shared_ptr<Chain>> _chains;
    int _chainSerial = 0;
    std::shared_ptr<RizezOvoridoRandomTransitions::Table> _randomTable;
    bool _randomTableTried = false;
    std::optional<bool> _lastRandomMode;
    engine::Random _rng;
    bool _randomHeldAtZero = false;
    int _randomStartsPending = 0;   // '+' presses not served yet (main thread only)

public:
    engine::Ref<RizezOvoridoTilesController> tilesController;   // the one on this object when empty
    SoundMode soundMode = SoundMode::Ilvane;
    std::vector<RizezOvoridoSong> songs;
    int activeSongIndex = 0;
    std::array<std::string, 6> starInstrumentAssignment{};
    std::vector<RizezOvoridoTour> tours;
    std::array<engine::Ref<engine::GameObject>, 6> voiceFollowers{};
    static constexpr float DefaultFollowerLightIntensity = 0.5f;
    float followerLightIntensity = DefaultFollowerLightIntensity;   // 0 to 2

private:
    std::optional<float> _appliedFollowerLight;

public:
    engine::Ref<engine::Light> userLight;
    static constexpr float DefaultUserLightIntensity = 1.25f;
    float userLightIntensity = DefaultUserLightIntensity;   // 0 to 10
    float userLightYaw = 0;                                 // 0 to 360

private:
    std::optional<SoundMode> _lastAppliedSoundMode;
    bool _userLightMissingLogged = false;
    bool _userLightLegacyMigrated = false;

public:
    static constexpr int FollowerCount = 6;

private:
    std::vector<engine::Ref<engine::GameObject>> _followersInUse;
    std::map<const engine::GameObject*, engine::Vector3> _followerBaseScale;
    std::optional<int> _appliedPaletteKey;
    std::map<const engine::Light*, engine::Color> _authoredLightColors;
    bool _ballsTinted = false;
    engine::Ref<engine::GameObject> _detachedTrailsGroup;
    std::map<TourKey, engine::Ref<RizezOvoridoPathPlayer>> _activePlayers;
    std::map<const RizezOvoridoPathPlayer*, std::string> _currentElementByPlayer;
    std::vector<std::string> _previewElementIds;
    std::map<TourKey, std::string> _pendingElementsByKey;
    std::vector<std::shared_ptr<PendingStart>> _pendingStarts;
    std::map<TourKey, int> _voiceOfTour;
    engine::Ref<engine::GameObject> _playersGroup;
    engine::RoutineHandle _flashLoopCoroutine;
    engine::Ref<engine::GameObject> _carriersGroup;
    std::shared_ptr<engine::Material> _defaultCarrierMaterial;
    std::vector<engine::Ref<RizezOvoridoPathPlayer>> _workPlayers;

public:
    bool interactionSuspended = false;   // the recorded work plays: clicks and hovers are ignored

private:
    std::vector<RizezOvoridoTile*> _tilesWithElements;
    const std::vector<RizezOvoridoTile*>* _tilesWithElementsFrom = nullptr;

public:
    static const std::array<const char*, 6> DefaultIlvaneAssignment;
    static constexpr const char* Star0Name = "Star0";
    static constexpr const char* LegacyStar0Name = "Mandoline";
    static constexpr float FallbackSphereScale = 0.2f;

    // --- clicks and tours ----------------------------------------------------------------------
    void HandleTileClicked(RizezOvoridoClickTarget* target) override;
    void StopAll() override;
    double EarliestRunningBoundaryDsp(double minLead) const;
    bool IsRunning(const TourKey& key) const;
    int ActiveChainCount() const { return static_cast<int>(_chains.size()); }
    bool HasLitPaths() const;
    void SetCurrentElement(RizezOvoridoPathPlayer* player, const TourKey& key, const std::string& elementId) override;
    void ClearCurrentElement(RizezOvoridoPathPlayer* player, const TourKey& key) override;
    bool TryGetVoiceInfo(int voiceSlot, TourKey& key, std::string& instrumentName, std::string& sampleName,
                         bool& isPending, bool& isLooping, int& stepDisplay, int& pathLength) const;
    bool TryToggleLoopOnVoice(int voiceSlot);
    bool IsVoiceLooping(int voiceSlot) const;
    bool IsInteractionSuspended() const override { return interactionSuspended; }

    static std::string TourName(const TourKey& key);
    static char RingLetterOf(Ring ring) { return RizezOvoridoInstrument::LetterOf(ring); }
    static Ring RingOfLetter(char letter) { return IRizezOvoridoInstruments::RingOfLetter(letter); }
    std::vector<std::string> BuildPath(int star, Ring ring, const std::string& clickedElementId) const;
    static std::vector<std::string> WrapFrom(const std::vector<std::string>& ids, const std::string& startElementId);
    // The digits that follow the first character ("B3" gives 3); 0 when there are none.
    static int ParseGroupNumber(const std::string& elementId);
    int AcquireVoice(int maxVoices) const;
    // Starts a tour now (no explicit time) or at an audio-clock time.
    virtual void StartPlayer(const TourKey& key, std::shared_ptr<engine::AudioClip> clip, float volume,
                             float spatialBlend, std::vector<std::string> path, const std::string& startElementId,
                             std::optional<double> explicitStartDsp);
    void PromotePending(const std::shared_ptr<PendingStart>& p);
    void CancelPending(const std::shared_ptr<PendingStart>& p);
    void CancelAllPending();
    void ReevaluatePendingAfterStop(const TourKey& stoppedKey);
    void StopInstrument(const TourKey& key);
    RizezOvoridoPathPlayer* PlayerOnVoice(int voiceSlot) const;
    std::string PlayerKeyOnVoice(int voiceSlot) const;
    void RecomputeLighting();
    const std::vector<RizezOvoridoTile*>& TilesWithElements();

    // For the panel and tests.
    const std::vector<std::shared_ptr<PendingStart>>& PendingStarts() const { return _pendingStarts; }
    const std::map<TourKey, int>& VoiceOfTour() const { return _voiceOfTour; }
    RizezOvoridoPathPlayer* ActivePlayer(const TourKey& key) const;

    // --- Random chains (random_chains.cpp) -------------------------------------------------------
    bool RandomActive() const;
    int RandomChainCount() const;
    bool AddRandomChain();
    void RemoveNewestRandomChain();
    void RequestRandomStart();
    void StopRandom();
    void StopAllKeepMode();
    bool RandomHeldAtZero() const { return _randomHeldAtZero; }
    void ReloadRandomTable();
    const RizezOvoridoRandomTransitions::Table* EnsureRandomTable();
    void StartOneRandomChain();
    double RandomStartBoundaryDsp() const;
    bool ProvideChainNext(const std::shared_ptr<Chain>& chain, RizezOvoridoPathPlayer& player,
                          RizezOvoridoPathPlayer::ChainPass& next);
    void StopChain(const std::shared_ptr<Chain>& chain, const std::string& reason);
    const std::vector<std::shared_ptr<Chain>>& Chains() const { return _chains; }

    // --- sound sets, followers, carriers and lights --------------------------------------------
    void SetSoundMode(SoundMode mode);
    void ApplySoundModeIfChanged();
    const RizezOvoridoSongInstrument* ResolveSongInstrument(int star) const override;
    const RizezOvoridoSong* ActiveSong() const;
    int IndexOfSongOrFallback(const std::string& songName, int fallbackIndex) const;
    static std::array<std::string, 6> IlvaneAssignment(const RizezOvoridoSong* ilvaneSong);
    static std::string StarInstrumentName(int star);
    static std::string DisplayInstrumentName(const std::string& name);

    engine::GameObject* FollowerAt(int index) const;
    engine::GameObject* FollowerForVoice(int voice) const { return FollowerAt(voice - 1); }
    int VoiceOfFollower(const engine::GameObject* follower) const override;
    engine::GameObject* ClaimFollowerForVoice(int voiceSlot);
    engine::GameObject* ClaimFollowerForHat(int slot1);
    void ReleaseFollower(engine::GameObject* follower) override;
    engine::Vector3 FollowerBaseScale(engine::GameObject* follower);
    void RestoreFollowerScale(engine::GameObject* follower);
    void HideFreeFollowers();
    bool FollowerInUse(const engine::GameObject* follower) const;
    engine::GameObject* AcquireCarrierCopy(Ring ring, const TourKey& key);
    engine::GameObject* EnsureCarriersGroup();
    std::shared_ptr<engine::Material> GetOrCreateDefaultCarrierMaterial();

    void AdoptDetachedTrail(RizezOvoridoPathTrace* trail, float lifetimeSeconds) override;
    void ClearDetachedTrails();
    engine::GameObject* DetachedTrailsGroup() const { return _detachedTrailsGroup.get(); }

    void ApplyUserLight();
    void ApplyFollowerLights();
    void SetFollowerLightIntensity(float sliderValue);
    void SetUserLightIntensity(float sliderValue);
    void SetUserLightYaw(float degrees);
    void ApplyVoicePaletteIfChanged();
    void ApplyVoiceColorToFollower(int voice, engine::GameObject* follower, const TilingFactor* factor);

    void TriggerHoverFlash(const std::string& elementId) override;
    void CancelHoverFlash() override;
    void PreviewElements(const std::vector<std::string>& elementIds);
    void ClearPreview();
    const std::vector<std::string>& PreviewElementIds() const { return _previewElementIds; }
    bool FlashRunning() const { return _flashLoopCoroutine.running(); }

    // --- chains and the recorded work (their own files) ------------------------------------------
    void OnChainAdvanced(RizezOvoridoPathPlayer* player, const TourKey& oldKey, const TourKey& newKey) override;

    // The paths of the recorded work (work_paths.cpp): silent players that walk a whole tour
    // over a row's duration on voices 1 to 6, apart from the interactive tours and chains
    // (never in the tours' voice or player lists, untouched by StopAll). `eventTime` is the
    // row's time in the piece, `sourceLine` its line in the timing file. None when the row is
    // skipped (no tiles controller, no path, a duration that is not above 0, no carrier).
    RizezOvoridoPathPlayer* StartWorkPath(int star, Ring ring, double durationSeconds, int requestedVoice,
                                          double eventTime, int sourceLine);
    const std::vector<engine::Ref<RizezOvoridoPathPlayer>>& WorkPlayers() const { return _workPlayers; }
    void PauseWorkPaths();
    void ResumeWorkPaths();
    void StopAllWorkPaths();
    // Drops the ended entries; the number left.
    int PruneWorkPaths();
    // The elements a work path of that tour would walk; empty for none.
    std::vector<std::string> GetWorkRoute(int star, Ring ring) const;
    // The voice a row would get at that time: the requested one when free, else the first free
    // voice with a follower, else the first free voice, else 0.
    int PredictWorkVoice(int requested, double eventTime) const;
    // The newest work path on the voice that has not stopped.
    RizezOvoridoPathPlayer* WorkPlayerOnVoice(int voice) const;

protected:
    // Sets the new work path's player going (a seam for tests of a failing start).
    virtual void LaunchWorkPlayer(RizezOvoridoPathPlayer* player, const TourKey& key, std::vector<std::string> path,
                                  engine::GameObject* carrier, double durationSeconds, engine::GameObject* follower);

public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The tiling settings of the tiles controller; none without it.
    TilingFactor* Settings() const;

private:
    engine::GameObject* EnsureChildGroup(engine::Ref<engine::GameObject>& cache, const char* name);
    void PromoteDuePending();
    // A tour that waits for its start: listed, its clicked element shown Pending.
    std::shared_ptr<PendingStart> QueuePendingStart(const TourKey& key, const std::shared_ptr<engine::AudioClip>& clip,
                                                    float volume, float spatialBlend, std::vector<std::string> path,
                                                    const std::string& startElementId, double boundaryDsp);
    void ReleaseReservation(const TourKey& key);
    engine::Routine PreloadClips();
    engine::Routine FlashLoop(std::vector<std::string> path);
    // The Random hooks (random_chains.cpp).
    void HandleRandomClick(RizezOvoridoClickTarget* target, const RizezOvoridoSongInstrument& songInstrument,
                           const std::shared_ptr<engine::AudioClip>& clip, const TourKey& key);
    void PollRandomMode();
    void AttachChainIfAny(const TourKey& key, RizezOvoridoPathPlayer* player);
    void DropChainOfPending(const std::shared_ptr<PendingStart>& p);
    void DropChainOfPlayer(const RizezOvoridoPathPlayer* player);
    // The work paths' inside (work_paths.cpp).
    std::vector<std::string> BuildWorkPath(int star, Ring ring) const;
    bool WorkVoiceFree(int voice, double eventTime) const;
    int ResolveWorkVoice(int requested, double eventTime, int sourceLine) const;
    void EndWorkPathOnVoice(int voice);
};

std::string EnumName(RizezOvoridoInstrumentsController::SoundMode mode);

}  // namespace museum::RizezOvorido
