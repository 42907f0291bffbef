#pragma once
// Which scene's manual and narration a panel shows.
#include <string_view>

namespace ZelM::Manual {

// The leading decimal digits of a scene name ("4Planet4D" -> 4, "6.Theater" -> 6); false
// when the name does not begin with a digit or the number does not fit an int.
bool TryParseLeadingSceneNumber(std::string_view sceneName, int& number);

// The override when it is 0 or more; else the phone editions' fixed numbers, the
// leading digits of the active scene's name, or its build index.
int ResolveSceneNumber(int sceneNumberOverride);

}  // namespace ZelM::Manual
