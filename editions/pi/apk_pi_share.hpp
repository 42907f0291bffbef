#pragma once
// The pi edition's share: a text handed to the platform's share sheet under the chooser title
// "Share Drizzon"; an empty text shares the edition's own. A failure is logged, never thrown.
#include <string>

namespace museum {

struct Apk_PiShare {
    static const char* const DefaultShareText;
    static void Share(const std::string& text = {});
};

}  // namespace museum
