#pragma once
// The objects of the Zazuze-4Z room's scene, made in code: the twelve notes with their labels
// and tones, the twenty-four chords, and the templates the renderer copies (lines, the twelve
// ball families, the two markers) with the four hexatonic materials.
#include <array>
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/text_mesh.hpp"

namespace museum::planets {

// The twelve pitch classes round the colour wheel, C red.
engine::Color NoteColour(int pc);

// The name "Label" of a planet of `radius` (in the planet's own units), turned to the viewer,
// its letters `em` high, standing on the planet's top.
engine::TextMesh* AddPlanetName(engine::Transform* planet, float radius, float em);

// The group of a room's note tones in the main mixer, made once by its name, at `db`: the notes
// are heard only within the visitor's hearing radius, and few lie inside it where the visitor
// stands, so each room lifts its tones to the museum's loudness.
std::shared_ptr<engine::AudioMixerGroup> NoteToneGroup(const std::string& name, float db);
// The soft looping tone of pitch class `pc` on a spatial source of `note`, linear roll-off from 1 m
// to 10 m, playing from the start, into `group`.
engine::AudioSource* AddNoteTone(engine::GameObject* note, int pc, std::shared_ptr<engine::AudioMixerGroup> group);
// "allPlanetObjects" under `parent`: notes "P00".."P11", each tagged "PlanetNote" with a
// trigger, a soft looping Shepard tone of its pitch class on a spatial source into `group`, and
// the label "Label" as its first child (the sphere "Body" is its second); the names are kept
// apart (PlanetNames).
engine::GameObject* MakeNotes(engine::Transform* parent, const std::shared_ptr<engine::AudioMixerGroup>& group);
// "allMinor" / "allMajor": chords "P00".."P11" by root, tagged "MinorChord" / "MajorChord",
// each with a trigger.
engine::GameObject* MakeChords(engine::Transform* parent, bool minor);

struct Planet4DTemplates {
    engine::GameObject* root = nullptr;   // "P4DTemplates", inactive
    engine::GameObject* planetLine = nullptr;
    engine::GameObject* pLine = nullptr;
    engine::GameObject* lLine = nullptr;
    engine::GameObject* rLine = nullptr;
    // P, L, R, J, Q, Z, T1, T2a, T2b, T3, T4, T5
    std::array<engine::GameObject*, 12> balls{};
    engine::GameObject* userCircle = nullptr;
    engine::GameObject* planetIndicator = nullptr;
    std::array<std::shared_ptr<engine::Material>, 4> hexatonic{};   // north, east, south, west
};
Planet4DTemplates MakeTemplates();

}  // namespace museum::planets
