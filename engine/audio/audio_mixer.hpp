#pragma once
// Mixers and their groups: a tree of groups with volumes in decibels, some of which
// are exposed as named parameters ("MasterVolume"). Sources name the group they play
// into; a source without one plays into the main mixer's master group.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(std::string name, AudioMixer* mixer, std::shared_ptr<AudioMixerGroup> parent)
        : Object(std::move(name)), mixer_(mixer), parent_(std::move(parent)) {}
    // The mixer it was made in (for comparison only: a group outlives its mixer).
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_.get(); }
    float volumeDb() const { return volumeDb_; }
    void setVolumeDb(float db) { volumeDb_ = db; }
    // Linear gain of this group and every group above it.
    float effectiveGain() const;

private:
    AudioMixer* mixer_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
};

class AudioMixer : public Object {
public:
    // A mixer with its "Master" group, whose volume is exposed as "MasterVolume".
    static std::shared_ptr<AudioMixer> Create(std::string name);
    // The mixer that groupless sources play into; made on first use.
    static const std::shared_ptr<AudioMixer>& Main();

    explicit AudioMixer(std::string name);

    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    // A new group under `parent` (the master when none).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // The first group of that name, or a new one under the master.
    std::shared_ptr<AudioMixerGroup> GroupNamed(const std::string& name);
    // Groups whose slash path from the master ("Master/Chords") contains the text.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Exposes a group's volume (in dB) under a parameter name.
    void ExposeVolume(const std::string& parameter, AudioMixerGroup* group);
    // False when no parameter has that name. Volumes below -80 dB are silence.
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // Returns the parameter to its value before the first SetFloat.
    bool ClearFloat(const std::string& parameter);

    // Linear gain of a level in decibels (-80 dB and below: 0).
    static float DbToGain(float db);

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    struct Exposed {
        AudioMixerGroup* group;
        float initial;
    };
    std::map<std::string, Exposed> exposed_;
};

}  // namespace engine
