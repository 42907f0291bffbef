/*
 * Wraps one FluidSynth synthesiser and its settings behind a type that shows no FluidSynth names.
 * Creation routes the library's messages to the engine log, builds settings, then the synthesiser,
 * then loads the SoundFont, and hands out an object only when every step worked. After that the
 * event methods pass straight through to the library, changing the state that the next render
 * turns into samples. Nothing here locks, so callers keep to the thread order given in the header.
 */
#include "engine/midi/soundfont_synth.hpp"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "engine/base/files.hpp"
#include "engine/core/log.hpp"

namespace engine::midi_detail {

namespace {
constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

void logFromFluidSynth(int level, const char* message, void*) {
    std::string text = std::string("[FluidSynth] ") + (message ? message : "");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    switch (level) {
        case FLUID_PANIC:
        case FLUID_ERR: Debug::LogError(text); break;
        case FLUID_WARN: Debug::LogWarning(text); break;
        case FLUID_INFO: Debug::Log(text); break;
        default: break;  // debugging chatter
    }
}

void routeLog() {
    // FluidSynth's log functions are global to the process, so one registration serves every
    // synthesiser, even when several are created at once on different threads.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, logFromFluidSynth, nullptr);
    });
}
}  // namespace

struct SoundFontSynth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // The synthesiser goes first because it still refers to its settings. The null checks let a
    // half-built Impl be destroyed when creation stops early.
    ~Impl() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

std::string SoundFontSynth::DefaultSoundFontPath() {
    const char* e = std::getenv("ZELM_SOUNDFONT");
    return e && *e ? std::string(e) : std::string(kDefaultSoundFont);
}

std::unique_ptr<SoundFontSynth> SoundFontSynth::Create(const std::string& path, int sampleRate, std::string& error) {
    routeLog();
    auto impl = std::make_unique<Impl>();
    impl->settings = new_fluid_settings();
    if (!impl->settings) {
        error = "FluidSynth could not make its settings";
        return nullptr;
    }
    // Settings must be in place before new_fluid_synth, which reads them as it builds the
    // synthesiser. One audio channel here means one stereo pair, which is what render writes.
    fluid_settings_setnum(impl->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(impl->settings, "synth.audio-channels", 1);
    fluid_settings_setint(impl->settings, "synth.cpu-cores", 1);
    fluid_settings_setint(impl->settings, "synth.verbose", 0);
    impl->synth = new_fluid_synth(impl->settings);
    if (!impl->synth) {
        error = "FluidSynth could not make a synthesiser";
        return nullptr;
    }
    // FluidSynth opens the file itself, and would wait on a named pipe for a writer.
    std::error_code ec;
    // A path that does not exist passes this test and is reported by the load below.
    if (std::filesystem::exists(path, ec) && !File::Exists(path)) {
        error = "The SoundFont is not a regular file: " + path;
        return nullptr;
    }
    // The final 1 makes FluidSynth reassign the channels' presets, so they pick up instruments
    // from the new SoundFont.
    if (fluid_synth_sfload(impl->synth, path.c_str(), 1) == FLUID_FAILED) {
        error = "The SoundFont could not be loaded: " + path;
        return nullptr;
    }
    return std::unique_ptr<SoundFontSynth>(new SoundFontSynth(std::move(impl)));
}

SoundFontSynth::SoundFontSynth(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundFontSynth::~SoundFontSynth() = default;

void SoundFontSynth::noteOn(int ch, int key, int vel) { fluid_synth_noteon(impl_->synth, ch, key, vel); }
void SoundFontSynth::noteOff(int ch, int key) { fluid_synth_noteoff(impl_->synth, ch, key); }
void SoundFontSynth::keyPressure(int ch, int key, int v) { fluid_synth_key_pressure(impl_->synth, ch, key, v); }
void SoundFontSynth::controlChange(int ch, int cc, int v) { fluid_synth_cc(impl_->synth, ch, cc, v); }
void SoundFontSynth::programChange(int ch, int p) { fluid_synth_program_change(impl_->synth, ch, p); }
void SoundFontSynth::channelPressure(int ch, int v) { fluid_synth_channel_pressure(impl_->synth, ch, v); }
void SoundFontSynth::pitchBend(int ch, int v) { fluid_synth_pitch_bend(impl_->synth, ch, v); }

void SoundFontSynth::releaseAll() {
    for (int ch = 0; ch < 16; ++ch) {
        // Pedals come up before the notes are released, since a held pedal would keep them
        // sounding after the note-off.
        fluid_synth_cc(impl_->synth, ch, 64, 0);  // sustain
        fluid_synth_cc(impl_->synth, ch, 66, 0);  // sostenuto
        fluid_synth_all_notes_off(impl_->synth, ch);
    }
}

void SoundFontSynth::reset() { fluid_synth_system_reset(impl_->synth); }

int SoundFontSynth::activeVoices() const { return fluid_synth_get_active_voice_count(impl_->synth); }

void SoundFontSynth::render(float* out, int frames) {
    // Left and right share one buffer, starting at 0 and 1 with a step of 2: frame 3 lands in
    // out[6] and out[7]. The buffer must hold 2 * frames floats.
    if (frames > 0) fluid_synth_write_float(impl_->synth, frames, out, 0, 2, out, 1, 2);
}

}  // namespace engine::midi_detail
