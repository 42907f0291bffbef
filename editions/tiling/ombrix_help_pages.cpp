#include "editions/tiling/ombrix_help_pages.hpp"

namespace museum {

bool OmbrixHelpPages::Handles(const engine::GameObject*) { return false; }

}  // namespace museum
