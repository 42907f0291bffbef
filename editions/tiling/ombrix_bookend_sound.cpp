#include "editions/tiling/ombrix_bookend_sound.hpp"

namespace museum {

OmbrixBookendSound* OmbrixBookendSound::Instance() { return nullptr; }
float OmbrixBookendSound::PlayForQuit() { return 0; }

}  // namespace museum
