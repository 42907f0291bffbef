#pragma once
// The SoundFont synthesiser under the MIDI file player (FluidSynth underneath; no
// FluidSynth type leaves soundfont_synth.cpp). It is made and given its SoundFont on a
// worker, then played only on the audio thread: the player's sequencer hands it the song's
// events at their frames and renders it through a generated mixer voice. FluidSynth's own
// file player, audio and MIDI drivers are never made. FluidSynth's messages go to the log
// with the prefix "[FluidSynth]".
#include <memory>
#include <string>

namespace engine::midi_detail {

class SoundFontSynth {
public:
    // The SoundFont the player loads: $ZELM_SOUNDFONT when set, else TimGM6mb.
    static std::string DefaultSoundFontPath();

    // Makes a synthesiser at `sampleRate` with the SoundFont loaded; none, with the reason,
    // when either fails. Takes tens of milliseconds: call it on a worker.
    static std::unique_ptr<SoundFontSynth> Create(const std::string& soundFontPath, int sampleRate, std::string& error);
    ~SoundFontSynth();
    SoundFontSynth(const SoundFontSynth&) = delete;
    SoundFontSynth& operator=(const SoundFontSynth&) = delete;

    // ---- audio thread
    void noteOn(int channel, int key, int velocity);
    void noteOff(int channel, int key);
    void keyPressure(int channel, int key, int value);
    void controlChange(int channel, int controller, int value);
    void programChange(int channel, int program);
    void channelPressure(int channel, int value);
    void pitchBend(int channel, int value);
    // Lifts the pedals and lets every sounding note release (its tail rings on).
    void releaseAll();
    // Every sound off at once, effects emptied, controllers and programs back to their start.
    void reset();
    int activeVoices() const;
    // `frames` interleaved stereo frames, overwriting `out`.
    void render(float* out, int frames);

private:
    struct Impl;
    explicit SoundFontSynth(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::midi_detail
