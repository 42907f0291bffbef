#pragma once
// The MIDI file player: reads standard MIDI files and plays them on its own SoundFont
// synthesiser. Our sequencer hands the song's events to the synthesiser at their sample
// frames on the audio thread, through the generated voice of an AudioSource on the child
// "MidiFilePlayerAudio (runtime)", so a song plays on every output with the player's
// volume and mixer group, and a headless render repeats exactly.
//
// The synthesiser and its SoundFont load on a worker when the object first becomes active;
// until then soundFont() is none, and until it is ready Play starts nothing. The main
// thread never waits on the synthesiser.
//
// Play starts the handed-over song from its beginning with every channel reset. At the
// song's duration its notes release and it ends. Stop silences every channel at once.
// Pause holds the synthesiser still, so nothing sounds until Resume lets the notes go on
// where they were. The elapsed time counts the frames rendered of this song, paused spans
// left out, and reads 0 while stopped.
//
//   auto song = player->Load(bytes);
//   if (song->ok && !song->events.empty()) { player->SetSong(song); player->Play(); }
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"
#include "engine/midi/midi_file.hpp"

namespace engine {

class AudioSource;

namespace midi_detail {
class SoundFontSynth;
class Sequencer;
struct Schedule;
}  // namespace midi_detail

// The player's synthesiser with its SoundFont.
class MidiSoundFont {
public:
    explicit MidiSoundFont(std::string path) : path_(std::move(path)) {}
    ~MidiSoundFont();
    MidiSoundFont(const MidiSoundFont&) = delete;
    MidiSoundFont& operator=(const MidiSoundFont&) = delete;

    const std::string& path() const { return path_; }
    bool ready() const { return state_.load(std::memory_order_acquire) == kReady; }
    bool failed() const { return state_.load(std::memory_order_acquire) == kFailed; }
    // Why it failed (once failed() is true).
    const std::string& error() const { return error_; }

    // ---- the loading worker, then the audio thread
    void setSynth(std::unique_ptr<midi_detail::SoundFontSynth> synth);
    void setFailed(std::string error);
    midi_detail::SoundFontSynth* synth() const { return synth_.load(std::memory_order_acquire); }

private:
    static constexpr int kLoading = 0, kReady = 1, kFailed = 2;
    std::string path_;
    std::string error_;
    std::atomic<int> state_{kLoading};
    std::atomic<midi_detail::SoundFontSynth*> synth_{nullptr};
};

class MidiFilePlayer : public Component {
public:
    // The five load options, as a scene sets them (see midi_file.hpp for what each does).
    MidiLoadOptions loadOptions;
    float volume = 1.0f;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // Reads a whole file (on this thread: a few milliseconds a megabyte). Warnings and a
    // failure go to the log. The result is never none; see its `ok`.
    std::shared_ptr<const MidiFile> Load(std::span<const std::uint8_t> bytes, const MidiLoadOptions& options);
    std::shared_ptr<const MidiFile> Load(std::span<const std::uint8_t> bytes) { return Load(bytes, loadOptions); }
    // Hands a loaded song over: Play starts it.
    void SetSong(std::shared_ptr<const MidiFile> song);
    const std::shared_ptr<const MidiFile>& song() const { return song_; }

    // Starts the handed-over song (with `alreadyLoaded` false: the last one loaded) from its
    // beginning. False, starting nothing, without a song that read well, without a ready
    // SoundFont, or while the object is inactive.
    bool Play(bool alreadyLoaded = true);
    void Stop();
    // Holds playback, with no time limit, until Resume.
    void Pause();
    void Resume();

    bool isPlaying() const;
    bool isPaused() const;
    // Milliseconds of this song rendered since Play, paused spans left out; 0 while stopped.
    double elapsedMs() const;

    // None until the object was first active; then loading, ready or failed.
    const MidiSoundFont* soundFont() const { return rt_.soundFont.get(); }
    bool soundFontReady() const { return rt_.soundFont && rt_.soundFont->ready(); }
    AudioSource* audioSource() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What belongs to one live player; a copy starts without it.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        ~Runtime();
        std::shared_ptr<MidiSoundFont> soundFont;
        std::shared_ptr<midi_detail::Sequencer> sequencer;
        Ref<AudioSource> source;
        int rate = 48000;
        std::uint64_t lastSeq = 0, playSeq = 0;
        bool playing = false, paused = false;
        // The song's events at their frames, made at the first Play of a song.
        std::shared_ptr<const midi_detail::Schedule> schedule;
        std::shared_ptr<const MidiFile> scheduledSong;
    };
    bool send(int type, std::shared_ptr<const midi_detail::Schedule> schedule = nullptr);
    void refresh() const;
    void ensureAudio();

    std::shared_ptr<const MidiFile> song_, lastLoaded_;
    mutable Runtime rt_;
};

}  // namespace engine
