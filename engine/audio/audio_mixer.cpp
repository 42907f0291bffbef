/*
 * Keeps a tree of volume groups and turns their decibel levels into linear gains. Groups point
 * upward to their parents, so a gain or a path is found by walking to the root, while the mixer
 * holds a flat list in creation order. An exposed parameter is a name for a group's own level, so
 * changes through either show in both.
 */
#include "engine/audio/audio_mixer.hpp"

#include <cmath>

namespace engine {

float AudioMixer::DbToGain(float db) {
    // The cut makes silence exact: the formula alone gives 0.0001 at -80 dB. Above it, -20 dB
    // gives 0.1.
    if (db <= -80.0f) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::effectiveGain() const {
    float g = 1.0f;
    // Multiplying gains adds decibels: -6 dB under a -6 dB parent gives about 0.25, and one silent
    // ancestor gives 0.
    for (const AudioMixerGroup* at = this; at; at = at->parent_.get()) g *= AudioMixer::DbToGain(at->volumeDb_);
    return g;
}

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
    // Must be the first group pushed: master() returns the front of the list.
    groups_.push_back(std::make_shared<AudioMixerGroup>("Master", this, nullptr));
    ExposeVolume("MasterVolume", groups_.front().get());
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) { return std::make_shared<AudioMixer>(std::move(name)); }

const std::shared_ptr<AudioMixer>& AudioMixer::Main() {
    static std::shared_ptr<AudioMixer> m = Create("Main");
    return m;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    std::shared_ptr<AudioMixerGroup> up = master();
    // A parent that belongs to another mixer is not found here, and the new group goes under the
    // master.
    for (const auto& g : groups_)
        if (g.get() == parent) up = g;
    auto g = std::make_shared<AudioMixerGroup>(std::move(name), this, up);
    groups_.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::GroupNamed(const std::string& name) {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return AddGroup(name);
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : groups_) {
        std::string path = g->name();
        for (const AudioMixerGroup* p = g->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        if (path.find(subPath) != std::string::npos) out.push_back(g);
    }
    return out;
}

void AudioMixer::ExposeVolume(const std::string& parameter, AudioMixerGroup* group) {
    if (!group || group->audioMixer() != this) return;
    // The level to return to is taken now; exposing the same name again replaces both group and
    // level.
    exposed_[parameter] = Exposed{group, group->volumeDb()};
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = exposed_.find(parameter);
    // A NaN would pass the -80 dB test in DbToGain and spoil the gain of the groups below.
    if (it == exposed_.end() || !std::isfinite(value)) return false;
    it->second.group->setVolumeDb(value);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value = it->second.group->volumeDb();
    return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second.group->setVolumeDb(it->second.initial);
    return true;
}

}  // namespace engine
