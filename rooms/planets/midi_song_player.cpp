/*
 * Connects the rooms to the scene's MIDI file player through one shared component. LoadAndPlay
 * parses the bytes, hands the song to the player and starts it; the remaining calls pass straight
 * through or give a fixed answer when the player is absent. The stored instance is set by Awake or
 * by a search in Instance, and OnDestroy clears it.
 */
#include "rooms/planets/midi_song_player.hpp"

#include <exception>
#include <typeinfo>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace museum {

using namespace engine;

MidiSongPlayer* MidiSongPlayer::Instance() {
    if (!instance_) instance_ = FindObjectOfType<MidiSongPlayer>();
    return instance_;
}

void MidiSongPlayer::Awake() {
    Debug::Log("[MidiSongPlayer] Awake: " + gameObject()->name());
    // A component that awakes later does not displace the one already stored.
    if (!instance_) instance_ = this;
}

void MidiSongPlayer::Start() {
    Debug::Log(Format("[MidiSongPlayer] Start, midiFilePlayer assigned: {0}", static_cast<bool>(midiFilePlayer)));
}

void MidiSongPlayer::OnDestroy() {
    // Only the stored component clears the pointer, so destroying a duplicate leaves the stored
    // one in place.
    if (instance_ == this) instance_ = nullptr;
}

bool MidiSongPlayer::SoundFontSettled() const {
    const MidiFilePlayer* player = midiFilePlayer.get();
    // With no player there is nothing to wait for. A player whose soundFont() is still null counts
    // as not settled, because it may yet initialise.
    if (!player) return true;
    const MidiSoundFont* font = player->soundFont();
    return font && (font->ready() || font->failed());
}

bool MidiSongPlayer::LoadAndPlay(std::span<const std::uint8_t> bytes) {
    Debug::Log(Format("[MidiSongPlayer] LoadAndPlay called with {0} bytes", bytes.size()));
    MidiFilePlayer* player = midiFilePlayer.get();
    if (!player) {
        Debug::LogWarning("[MidiSongPlayer] midiFilePlayer is not assigned.");
        return false;
    }
    if (bytes.empty()) {
        Debug::LogWarning("[MidiSongPlayer] LoadAndPlay called with null or empty midiBytes.");
        return false;
    }
    // The old song stops before the new bytes are parsed, so a failed load leaves silence, not the
    // old song.
    if (player->isPlaying() || player->isPaused()) {
        Debug::Log("[MidiSongPlayer] Stopping current playback");
        player->Stop();
    }
    try {
        Debug::Log(Format("[MidiSongPlayer] Loading MIDI ({0} bytes)", bytes.size()));
        auto song = player->Load(bytes, player->loadOptions);
        // The null test must come first, since the other two read through the pointer. A song
        // without events is refused like a failed load.
        if (!song || !song->ok || song->events.empty()) {
            Debug::LogWarning("[MidiSongPlayer] MIDI load failed or produced no MIDI events.");
            return false;
        }
        Debug::Log(Format("[MidiSongPlayer] MIDI loaded successfully: {0} tracks, duration: {1:F2}s", song->trackCount,
                          song->durationMs / 1000.0));
        // Set before the SoundFont is checked, so a call that returns false further down still
        // leaves the new song on the player.
        player->SetSong(song);
        GameObject* object = player->gameObject();
        if (!object->activeInHierarchy()) {
            Debug::LogWarning(
                "[MidiSongPlayer] The MIDI file player's object was inactive — activating it so that its synthesiser "
                "can initialise (keep it active at scene start, where it preloads the SoundFont).");
            object->SetActive(true);
        }
        // Asked only after the activation above, which may be what lets the player initialise.
        if (player->soundFontReady()) {
            const bool started = player->Play(true);
            if (started) Debug::Log("[MidiSongPlayer] Playback started.");
            else Debug::LogWarning("[MidiSongPlayer] The MIDI file player did not start the song.");
            return started;
        }
        const char* why = player->soundFont()
                              ? "the SoundFont reference is present but no SoundFont is bound yet"
                              : "the SoundFont reference is missing (the player has not initialised yet)";
        Debug::LogWarning(Format(
            "[MidiSongPlayer] SoundFont not ready: {0}; player object activeInHierarchy={1}; play skipped. Keep the "
            "player object and its parents active at scene start and configure a SoundFont; the next attempt plays "
            "once the SoundFont has finished loading.",
            why, object->activeInHierarchy()));
        return false;
    } catch (const std::exception& e) {
        // An exception from loading, setting or starting ends here and the caller gets false; a
        // thrown type not derived from std::exception passes on to the caller.
        Debug::LogError(std::string("[MidiSongPlayer] Exception in LoadAndPlay: ") + e.what() + "\n" + typeid(e).name());
    }
    return false;
}

void MidiSongPlayer::Stop() {
    if (MidiFilePlayer* p = midiFilePlayer.get()) p->Stop();
}

void MidiSongPlayer::Pause() {
    if (MidiFilePlayer* p = midiFilePlayer.get()) p->Pause();
}

void MidiSongPlayer::UnPause() {
    if (MidiFilePlayer* p = midiFilePlayer.get()) p->Resume();
}

bool MidiSongPlayer::IsPlaying() const {
    const MidiFilePlayer* p = midiFilePlayer.get();
    return p && p->isPlaying();
}

bool MidiSongPlayer::IsPaused() const {
    const MidiFilePlayer* p = midiFilePlayer.get();
    return p && p->isPaused();
}

float MidiSongPlayer::CurrentTime() const {
    const MidiFilePlayer* p = midiFilePlayer.get();
    // Divided as a double before narrowing: 12345 ms gives 12.345 s.
    return p ? static_cast<float>(p->elapsedMs() / 1000.0) : 0.0f;
}

}  // namespace museum
