#pragma once
// The tiling edition's quit dialog: asks before the application ends and runs the "yes" action
// the caller hands it. Empty entry point for now; the tiling edition fills it in.
#include <functional>

namespace museum {

class OmbrixQuitDialog {   // static only
public:
    static void Show(std::function<void()> onYes);
    static void Cancel();
    static void ResetStatics();
    static bool IsOpen();
    static bool IsQuitting();
};

}  // namespace museum
