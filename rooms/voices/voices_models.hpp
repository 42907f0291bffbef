#pragma once
// The objects of the Voices room's scene, made in code: the note balls, the probe, the scene
// controls that a double click presses, and the pitch-class colours they share.
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace museum::voices {

// The twelve pitch classes round the colour wheel, C red.
engine::Color NoteColour(int pc);
// One shared material per pitch class, so that copies of a ball draw in one batch.
const std::shared_ptr<engine::Material>& NoteMaterial(int pc);
// A sphere of the given diameter around its centre.
std::shared_ptr<engine::Mesh> SphereMesh(float diameter);
// The note balls' model: ten units across, sized by the renderer's scale (0.049 by default).
inline constexpr float k_BallDiameter = 10;

// "V00" ... "V11" under `parent`, on a circle of radius 5 in the x-y plane: each a sphere in
// its pitch-class colour, tagged "PlanetNote", with a trigger, its note clip on an audio
// source and the probe's voice reaction.
engine::GameObject* MakeNoteBalls(engine::Transform* parent);

// The probe "Probe", tagged "Probe", with its trigger; at the renderer's probe size of 20 it is
// one unit across.
engine::GameObject* MakeProbe(engine::Transform* parent);

// A block that a double click presses: named by its action, labelled with `caption`.
engine::GameObject* MakeSceneControl(const std::string& action, const std::string& caption, engine::Transform* parent,
                                     const engine::Vector3& localPosition, const engine::Color& colour);

// The three axes "cubeX", "cubeY", "cubeZ" under `parent`, thin bars through the origin, ten
// units long.
struct Axes {
    engine::GameObject *x = nullptr, *y = nullptr, *z = nullptr;
};
Axes MakeAxes(engine::Transform* parent);

// A tipi of `faces` faces (1 to 4) turning about its own forward axis, which stands upright:
// face f ("TipiFaceA", ...) holds the twelve notes "T00".."T11", rising and narrowing from
// note 0 at the foot to note 11 at the top, and its pole. Made hidden.
engine::GameObject* MakeTipi(const std::string& name, int faces, engine::Transform* parent);

// The frame of the Cube Space view "varnowCubes": its twelve edges and a lighting cube at each
// major, minor and augmented triad on every root (the Cube Space point of (root, third, fifth)).
engine::GameObject* MakeVarnowCubes(engine::Transform* parent, float spaceRadius);

// The template of the voice lines, hidden.
engine::GameObject* MakeLineTemplate(engine::Transform* parent);

// A panel in the room that the renderer sizes: "name" holds a world-space canvas of w × h
// units, one unit = `metresPerUnit` at size 1 (tagged to keep its scale). Returns the holder;
// the canvas object is its child "Canvas".
engine::GameObject* MakeRoomPanel(const std::string& name, float w, float h, float metresPerUnit);

// The keyboard of the piano panel: "Keyboard" with four rows of twelve keys, each key a white
// or black block carrying a label.
engine::Transform* MakeKeyboard(engine::Transform* canvas);

}  // namespace museum::voices
