#pragma once
// The help tab's buttons on the tiling edition's Help tab: its connect, site and quit buttons,
// the quit going through the tiling edition's dialog. The tiling edition's scene builder is
// handed this (the compass edition builds on the tiling edition, not the reverse).
#include "editions/tiling/ombrix_help_panel.hpp"

namespace museum {

class Apk_HelpTabButtons;

Apk_HelpTabButtons* AddOmbrixHelpTabButtons(const OmbrixHelpPanel& panel);

}  // namespace museum
