/*
 * Plays a MIDI song through a SoundFont synthesiser, split between the main thread and the audio
 * thread. Awake starts loading the SoundFont on a worker and sets up an audio source whose
 * generator is the sequencer; Play refuses until that load is done. Play turns the song into a
 * list of actions at sample frames and queues it as a numbered command; the sequencer takes
 * commands at the start of each audio block, feeds the synthesiser and publishes its state with
 * the number of the last command taken. The player compares that number with the last one it sent
 * to know whether the published state is already the answer to its own calls.
 */
#include "engine/midi/midi_file_player.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/spsc_queue.hpp"
#include "engine/base/background.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/midi/soundfont_synth.hpp"

namespace engine {

namespace midi_detail {

// What the synthesiser is told, and at which frame of the song.
struct Action {
    enum Type : std::uint8_t { On, Off, KeyPressure, Control, Program, ChannelPressure, Bend };
    std::int64_t frame = 0;
    Type type = On;
    // a and b carry the event's data1 and data2 unchanged, so their meaning follows the type: key
    // and velocity for On, controller and value for Control. Bend uses value alone.
    std::uint8_t channel = 0, a = 0, b = 0;
    std::int32_t value = 0;
};

// Not changed once made, which is why the audio thread can read it without a lock while the main
// thread holds it too.
struct Schedule {
    std::vector<Action> actions;  // by frame
    std::int64_t endFrame = 0;
};

namespace {
// Rounds to the nearest frame: 10.01 ms at 44100 Hz is 441.441, so frame 441. Starts and ends must
// both go through here, so that equal times give equal frames.
std::int64_t frameOf(double ms, int rate) { return std::llround(ms * rate / 1000.0); }

// The song's channel events at their frames. Notes end at their file's note-offs when the
// song kept them, else after their durations; at one frame a release of an earlier note
// comes before anything else, a note's own release (shorter than a frame) after its start.
std::shared_ptr<const Schedule> MakeSchedule(const MidiFile& song, int rate) {
    // A single NoteOff in the list switches the whole song to the file's own note-offs. Adding
    // releases from durations as well would end notes twice, and the second could cut a later note
    // on the same key.
    const bool fileOffs = std::any_of(song.events.begin(), song.events.end(),
                                      [](const MidiEvent& e) { return e.kind == MidiEventKind::NoteOff; });
    struct Item {
        Action a;
        int rank;
        std::size_t order;
    };
    std::vector<Item> items;
    // Without note-offs in the list, each note-on may add a release, so twice the event count is
    // the upper bound.
    items.reserve(song.events.size() * (fileOffs ? 1 : 2));
    for (std::size_t i = 0; i < song.events.size(); ++i) {
        const MidiEvent& e = song.events[i];
        // Tempo needs no action here: the reader has already worked it into each event's ms.
        if (!e.isChannelEvent()) continue;
        Action a;
        a.frame = frameOf(e.ms, rate);
        a.channel = e.channel;
        a.a = e.data1;
        a.b = e.data2;
        a.value = e.value;
        switch (e.kind) {
            case MidiEventKind::NoteOn: a.type = Action::On; break;
            case MidiEventKind::NoteOff: a.type = Action::Off; break;
            case MidiEventKind::KeyPressure: a.type = Action::KeyPressure; break;
            case MidiEventKind::ControlChange: a.type = Action::Control; break;
            case MidiEventKind::ProgramChange: a.type = Action::Program; break;
            case MidiEventKind::ChannelPressure: a.type = Action::ChannelPressure; break;
            // PitchBend is the one channel kind left for this branch.
            default: a.type = Action::Bend; break;
        }
        items.push_back({a, 1, i});
        if (e.kind == MidiEventKind::NoteOn && !fileOffs) {
            Action off = a;
            off.type = Action::Off;
            // The end is rounded from its absolute time, not as a rounded start plus a rounded
            // length, so a note that ends where the next begins lands on the same frame as it.
            off.frame = frameOf(e.ms + e.durationMs, rate);
            // At 48000 Hz, a note from 0 to 500 ms is released at frame 24000 with rank 0, ahead
            // of a repeat of its key starting there with rank 1. The other way round, the release
            // would hit the new note. A note whose start and end round to one frame gets rank 2,
            // or it would be released before it began and then hang.
            items.push_back({off, off.frame == a.frame ? 2 : 0, i});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
        if (x.a.frame != y.a.frame) return x.a.frame < y.a.frame;
        if (x.rank != y.rank) return x.rank < y.rank;
        return x.order < y.order;
    });
    auto s = std::make_shared<Schedule>();
    s->actions.reserve(items.size());
    for (const Item& it : items) s->actions.push_back(it.a);
    // Taken from the song's duration and not from the last action, so silence before the end of
    // the track is played out.
    s->endFrame = frameOf(song.durationMs, rate);
    return s;
}
}  // namespace

// The sequencer: runs on the audio thread as the generator of the player's voice. The main
// thread sends it numbered commands through a lock-free queue and reads back its state.
class Sequencer final : public AudioGenerator {
public:
    enum CommandType : std::uint8_t { Play, Stop, Pause, Resume };
    struct Command {
        CommandType type = Stop;
        std::uint64_t seq = 0;
        const Schedule* schedule = nullptr;
    };

    Sequencer(std::shared_ptr<MidiSoundFont> soundFont, int rate)
        : soundFont_(std::move(soundFont)), tailFrames_(2 * static_cast<std::int64_t>(rate)) {}
    ~Sequencer() override {
        // The last hold on the synthesiser may be this one: let go of it on a worker.
        Background::Run([sf = std::move(soundFont_)] {});
    }

    // ---- main thread
    // Queues a command; a Play hands its schedule over, which the sequencer keeps until it has
    // taken a later one (it lives as long as the voice that reads it).
    bool push(CommandType type, std::shared_ptr<const Schedule> schedule, std::uint64_t& seq) {
        // The queue carries only the raw pointer. The shared_ptr parameter keeps the schedule
        // alive until it is stored in schedules_ below, even if the audio thread takes the command
        // at once.
        Command c{type, pushed_ + 1, schedule.get()};
        // Fails when the queue is full, as happens when no voice is draining it. The number is
        // then not used up and seq is left as it was.
        if (!queue_.push(c)) return false;
        seq = ++pushed_;
        std::uint64_t done = applied();
        // Schedules are released here, on the main thread, and not in the audio callback. If Play
        // 1 is replaced by Play 4, the first schedule is marked 4 and goes at the first push that
        // finds applied() at 4 or more.
        std::erase_if(schedules_, [&](const auto& k) { return k.second <= done; });
        if (schedule) {
            for (auto& k : schedules_)
                if (k.second == kStillRead) k.second = seq;  // replaced once this command is taken
            schedules_.emplace_back(std::move(schedule), kStillRead);
        }
        return true;
    }
    std::uint64_t applied() const { return applied_.load(std::memory_order_acquire); }
    bool playing() const { return playingOut_.load(std::memory_order_relaxed); }
    bool paused() const { return pausedOut_.load(std::memory_order_relaxed); }
    std::int64_t elapsedFrames() const { return elapsedOut_.load(std::memory_order_relaxed); }

    // ---- audio thread
    void Generate(float* out, int frames) override {
        // Null until the SoundFont has loaded; commands are still taken and published then, but
        // the position stands still.
        SoundFontSynth* synth = soundFont_->synth();
        Command c;
        while (queue_.pop(c)) apply(c, synth);
        // When paused or at rest, nothing is written to out. Skipping the render also freezes
        // sounding notes in a pause, and they go on from there at Resume.
        if (synth && !paused_ && !(idle_ && !playing_)) render(*synth, out, frames);
        publish();
    }

private:
    void apply(const Command& c, SoundFontSynth* synth) {
        lastApplied_ = c.seq;
        switch (c.type) {
            case Play:
                if (synth) synth->reset();
                schedule_ = c.schedule;
                next_ = 0;
                pos_ = 0;
                playing_ = schedule_ != nullptr;
                paused_ = false;
                idle_ = false;
                quietFrames_ = 0;
                break;
            case Stop:
                if (synth) synth->reset();  // nothing rings on, effects emptied
                schedule_ = nullptr;
                playing_ = paused_ = false;
                pos_ = 0;
                idle_ = true;
                break;
            case Pause:
                // The song may have ended by itself while the command was on its way; it then
                // stays unpaused, and the player picks that up in refresh(). playing_ stays true
                // during a pause.
                if (playing_) paused_ = true;
                break;
            case Resume: paused_ = false; break;
        }
    }

    // Cuts the block at each action's frame so that notes start on their exact sample. With 512
    // frames to fill and the next action 200 frames ahead, it renders 200, dispatches, then
    // renders the other 312.
    void render(SoundFontSynth& synth, float* out, int frames) {
        for (int i = 0; i < frames;) {
            int chunk = frames - i;
            if (playing_) {
                const auto& acts = schedule_->actions;
                while (next_ < acts.size() && acts[next_].frame <= pos_) dispatch(synth, acts[next_++]);
                // Checked after the dispatch, so actions on the end frame itself still reach the
                // synthesiser. The rest of the block is then rendered as the tail.
                if (pos_ >= schedule_->endFrame) {
                    synth.releaseAll();
                    playing_ = false;
                    schedule_ = nullptr;
                } else {
                    std::int64_t until = schedule_->endFrame;
                    if (next_ < acts.size()) until = std::min(until, acts[next_].frame);
                    // At least 1: every action up to pos_ has been dispatched and the end lies
                    // ahead, so the loop always advances.
                    chunk = static_cast<int>(std::min<std::int64_t>(chunk, until - pos_));
                }
            }
            // Output is interleaved stereo, hence two floats a frame: frame 200 starts at out +
            // 400.
            synth.render(out + 2 * static_cast<std::size_t>(i), chunk);
            if (playing_) pos_ += chunk;
            i += chunk;
        }
        if (playing_) return;
        // After the song, tails ring out; two quiet seconds later the synthesiser rests.
        if (synth.activeVoices() > 0) quietFrames_ = 0;
        else quietFrames_ += frames;
        // At 48000 Hz the limit is 96000 frames, reached after 188 silent blocks of 512. A
        // sounding voice sets the count back to zero.
        idle_ = quietFrames_ >= tailFrames_;
    }

    static void dispatch(SoundFontSynth& s, const Action& a) {
        switch (a.type) {
            case Action::On: s.noteOn(a.channel, a.a, a.b); break;
            case Action::Off: s.noteOff(a.channel, a.a); break;
            case Action::KeyPressure: s.keyPressure(a.channel, a.a, a.b); break;
            case Action::Control: s.controlChange(a.channel, a.a, a.b); break;
            case Action::Program: s.programChange(a.channel, a.a); break;
            case Action::ChannelPressure: s.channelPressure(a.channel, a.a); break;
            case Action::Bend: s.pitchBend(a.channel, a.value); break;
        }
    }

    // applied_ must be stored last, with release: a reader that loads it first, with acquire, then
    // sees state at least as new as that command.
    void publish() {
        playingOut_.store(playing_, std::memory_order_relaxed);
        pausedOut_.store(paused_, std::memory_order_relaxed);
        elapsedOut_.store(playing_ || paused_ ? pos_ : 0, std::memory_order_relaxed);
        applied_.store(lastApplied_, std::memory_order_release);
    }

    // The highest possible number, so the clean-up in push() never matches a schedule that no
    // later Play has replaced.
    static constexpr std::uint64_t kStillRead = ~std::uint64_t{0};
    std::shared_ptr<MidiSoundFont> soundFont_;
    const std::int64_t tailFrames_;
    audio_detail::SpscQueue<Command> queue_{256};
    std::uint64_t pushed_ = 0;
    // main thread: schedules handed over, each with the command after which it is not read
    std::vector<std::pair<std::shared_ptr<const Schedule>, std::uint64_t>> schedules_;
    // audio thread
    const Schedule* schedule_ = nullptr;
    // Index of the first action not yet dispatched.
    std::size_t next_ = 0;
    // pos_ is the song frame rendered next; it moves only while the song plays, not during the
    // tail.
    std::int64_t pos_ = 0, quietFrames_ = 0;
    bool playing_ = false, paused_ = false, idle_ = true;
    std::uint64_t lastApplied_ = 0;
    // read back
    std::atomic<std::uint64_t> applied_{0};
    std::atomic<bool> playingOut_{false}, pausedOut_{false};
    std::atomic<std::int64_t> elapsedOut_{0};
};

}  // namespace midi_detail

using midi_detail::Sequencer;
using midi_detail::SoundFontSynth;

namespace {
constexpr const char* kAudioChildName = "MidiFilePlayerAudio (runtime)";
}

// ---------------------------------------------------------------- the SoundFont

MidiSoundFont::~MidiSoundFont() { delete synth_.load(std::memory_order_acquire); }

// Takes ownership; the destructor deletes the synthesiser. Call it once, as the store does not
// delete an earlier one. The pointer goes in before the state, so that whoever sees kReady can
// find it.
void MidiSoundFont::setSynth(std::unique_ptr<SoundFontSynth> synth) {
    synth_.store(synth.release(), std::memory_order_release);
    state_.store(kReady, std::memory_order_release);
}

// The text is written before the state is published, so read it only after seeing kFailed.
void MidiSoundFont::setFailed(std::string error) {
    error_ = std::move(error);
    state_.store(kFailed, std::memory_order_release);
}

// ---------------------------------------------------------------- the player

MidiFilePlayer::Runtime::~Runtime() {
    // Freeing the synthesiser is left to a worker, in case this is the last hold on it.
    if (soundFont) Background::Run([sf = std::move(soundFont)] {});
}

void MidiFilePlayer::Awake() {
    if (rt_.soundFont) return;
    // Read once and shared by the synthesiser, the sequencer and the schedules: all frame counts
    // rest on this rate.
    rt_.rate = AudioSystem::Get().sampleRate();
    rt_.soundFont = std::make_shared<MidiSoundFont>(SoundFontSynth::DefaultSoundFontPath());
    rt_.sequencer = std::make_shared<Sequencer>(rt_.soundFont, rt_.rate);
    // The job holds the SoundFont and not the player, so the player may be destroyed while loading
    // goes on.
    Background::Run([sf = rt_.soundFont, rate = rt_.rate] {
        auto began = std::chrono::steady_clock::now();
        std::string error;
        auto synth = SoundFontSynth::Create(sf->path(), rate, error);
        if (!synth) {
            Debug::LogError("[MidiFilePlayer] " + error);
            sf->setFailed(std::move(error));
            return;
        }
        sf->setSynth(std::move(synth));
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        Debug::Log("[MidiFilePlayer] SoundFont ready: " + sf->path() + " (" + std::to_string(std::lround(ms)) + " ms)");
    });
    ensureAudio();
}

void MidiFilePlayer::ensureAudio() {
    if (rt_.source) return;
    // An existing child of this name is reused, so repeated calls do not pile up audio sources.
    Transform* child = transform()->Find(kAudioChildName);
    GameObject* go = child ? child->gameObject() : GameObject::Create(kAudioChildName, transform());
    auto* src = go->GetComponent<AudioSource>();
    if (!src) src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = nullptr;
    src->generator = rt_.sequencer;
    src->volume = volume;
    src->outputAudioMixerGroup = outputAudioMixerGroup;
    rt_.source = src;
}

AudioSource* MidiFilePlayer::audioSource() const { return rt_.source.get(); }

void MidiFilePlayer::LateUpdate() {
    if (AudioSource* src = rt_.source.get()) {
        src->volume = volume;
        src->outputAudioMixerGroup = outputAudioMixerGroup;
    }
}

// Returns a song even on failure, so callers check ok and not for null. A failed read leaves the
// last good song in place for Play.
std::shared_ptr<const MidiFile> MidiFilePlayer::Load(std::span<const std::uint8_t> bytes, const MidiLoadOptions& options) {
    auto song = std::make_shared<MidiFile>(ReadMidiFile(bytes, options));
    for (const std::string& w : song->warnings) Debug::LogWarning("[MidiFilePlayer] " + w, this);
    if (!song->ok) {
        Debug::LogWarning("[MidiFilePlayer] The MIDI file could not be read: " + song->reason, this);
        return song;
    }
    lastLoaded_ = song;
    return song;
}

void MidiFilePlayer::SetSong(std::shared_ptr<const MidiFile> song) { song_ = std::move(song); }

bool MidiFilePlayer::send(int type, std::shared_ptr<const midi_detail::Schedule> schedule) {
    if (!rt_.sequencer) return false;
    std::uint64_t seq = 0;
    if (!rt_.sequencer->push(static_cast<Sequencer::CommandType>(type), std::move(schedule), seq)) {
        Debug::LogWarning("[MidiFilePlayer] The sequencer is not taking commands (no sound output is running).", this);
        return false;
    }
    rt_.lastSeq = seq;
    return true;
}

bool MidiFilePlayer::Play(bool alreadyLoaded) {
    // Play(false) prefers the last loaded song over one given to SetSong; Play(true) keeps the
    // song already set.
    if (!alreadyLoaded && lastLoaded_) song_ = lastLoaded_;
    if (!song_ || !song_->ok || !soundFontReady() || !isActiveAndEnabled()) return false;
    ensureAudio();
    AudioSource* src = rt_.source.get();
    if (!src || !src->isActiveAndEnabled()) return false;
    // The source has to run first, since the sequencer takes commands only when its voice asks for
    // sound.
    if (!src->isPlaying()) src->Play();
    if (!src->isPlaying()) return false;
    // Replaying the same song object reuses its schedule; only a different song is converted anew.
    if (rt_.scheduledSong != song_ || !rt_.schedule) {
        rt_.schedule = midi_detail::MakeSchedule(*song_, rt_.rate);
        rt_.scheduledSong = song_;
    }
    if (!send(Sequencer::Play, rt_.schedule)) return false;
    rt_.playSeq = rt_.lastSeq;
    rt_.playing = true;
    rt_.paused = false;
    return true;
}

void MidiFilePlayer::Stop() {
    if (!rt_.sequencer) return;
    // A voice that is not running renders nothing; with no command on its way there is
    // nothing to stop (and nothing piles up in the queue).
    AudioSource* src = rt_.source.get();
    bool running = src && src->isPlaying();
    if (!running && rt_.sequencer->applied() >= rt_.lastSeq) {
        rt_.playing = rt_.paused = false;
        return;
    }
    if (send(Sequencer::Stop)) rt_.playing = rt_.paused = false;
}

void MidiFilePlayer::Pause() {
    // Brings the flags up to date first, so a song that has ended by itself is not paused.
    refresh();
    if (!rt_.playing || rt_.paused) return;
    if (send(Sequencer::Pause)) {
        rt_.playing = false;
        rt_.paused = true;
    }
}

void MidiFilePlayer::Resume() {
    refresh();
    if (!rt_.paused) return;
    if (send(Sequencer::Resume)) {
        rt_.playing = true;
        rt_.paused = false;
    }
}

void MidiFilePlayer::refresh() const {
    if (!rt_.sequencer) return;
    // Until the sequencer has taken the last command, the state that command gave stands.
    if (rt_.sequencer->applied() < rt_.lastSeq) return;
    // Read after applied(), whose acquire makes these values belong to the last command or later.
    rt_.paused = rt_.sequencer->paused();
    rt_.playing = rt_.sequencer->playing() && !rt_.paused;
}

bool MidiFilePlayer::isPlaying() const {
    refresh();
    return rt_.playing;
}

bool MidiFilePlayer::isPaused() const {
    refresh();
    return rt_.paused;
}

double MidiFilePlayer::elapsedMs() const {
    refresh();
    // Until the newest Play has been taken, the published position still belongs to the run before
    // it, so 0 is given.
    if (!rt_.sequencer || (!rt_.playing && !rt_.paused) || rt_.sequencer->applied() < rt_.playSeq) return 0.0;
    return static_cast<double>(rt_.sequencer->elapsedFrames()) * 1000.0 / rt_.rate;
}

void MidiFilePlayer::OnDisable() { Stop(); }

void MidiFilePlayer::OnDestroy() { Stop(); }

}  // namespace engine
