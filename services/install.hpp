#pragma once
// The start-up hooks of the services and of the frame below them.

namespace museum {

// The global listener state is cleared before the first scene, then the frame's hooks
// (InstallFrame) go in, and the room menus get the scene's manual on their intro tab.
void InstallServices();

}  // namespace museum
