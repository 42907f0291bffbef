#pragma once
// The theater, scene "6.Theater": a dark hall with a flat screen ahead of the visitor and a
// sky that shows 360 videos, the video player and its library, and the room menu with the
// theater's tabs ("360", "Flat", "Player") beside the intro and help.
#include <memory>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/render/texture.hpp"

namespace museum {

// Where the screen's centre stands, ahead of the visitor who enters at the origin facing +z.
inline constexpr float kTheaterScreenDistance = 9.0f;
inline constexpr float kTheaterScreenHeight = 2.9f;

void BuildTheaterScene(engine::Scene& scene);

// Sets the theater's videos folder (the stored preference "TheaterVideoRoots", kept for later
// runs) to the full path of `folder`; an empty one removes it, and the library then reads the
// "videos" folder in the persistent data folder.
void StoreTheaterVideosFolder(const std::string& folder);

// The card picture of a video without a thumbnail of its own: a frame of film with a play mark.
std::shared_ptr<engine::Texture2D> MakeDefaultVideoThumbnail();

}  // namespace museum
