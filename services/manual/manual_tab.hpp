#pragma once
// The scene's manual on the intro tab of every room menu: section buttons, narration, font
// size and the scrolled text (IntroTabController and its helpers, on the "IntroTab" page).

namespace museum {

// Every room menu built from now on carries the manual on its intro page.
void InstallManualTab();

}  // namespace museum
