#pragma once
// Sound made while the mixer runs, for synthesisers: a source whose `generator` is set
// plays what the generator renders, with the source's volume, placement and mixer group,
// on every output (the sound card's thread, or the main thread for the null and offline
// outputs, at the frame's start, so headless runs repeat). While the source is paused or
// stopped the generator is not called.
namespace engine {

class AudioGenerator {
public:
    virtual ~AudioGenerator() = default;
    // Fills `frames` stereo frames, interleaved (the buffer comes zeroed). Runs on the audio
    // thread: it must not allocate, lock or wait.
    virtual void Generate(float* out, int frames) = 0;
};

}  // namespace engine
