#pragma once
// Scripted videos for tests: with the scripted backend installed, every video player
// plays entries registered here instead of opening files. A scripted video has a
// length and a frame rate, runs on the frame clock, reaches its end (and loops) like a
// file, and can fail when opened or at a given time with a given message. Its pictures
// are not drawn: the player's frame number and time move, its texture stays as it is.
#include <string>

namespace engine {

struct ScriptedVideoSpec {
    double length = 2.0;
    double frameRate = 25.0;
    int width = 1920, height = 1080;
    std::string codec = "h264";
    // Fails at once when opened, with this message.
    std::string openError;
    // Fails when playback reaches this time (a negative time never), with this message.
    double errorAt = -1;
    std::string errorMessage = "Invalid data found when processing input";
};

namespace ScriptedVideo {
// Players opened from now on use the scripted videos (and only them).
void Install();
void Uninstall();
bool Installed();
// `entry` is the player's address as set, or the file path of a clip.
void Add(const std::string& entry, ScriptedVideoSpec spec);
void Clear();
// How often players opened that entry.
int OpenCount(const std::string& entry);
}  // namespace ScriptedVideo

}  // namespace engine
