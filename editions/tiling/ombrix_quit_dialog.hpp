#pragma once
// The tiling edition's "Quit the application?" dialog, built in code above every other
// canvas (an overlay canvas of sorting order 32000 over a full-screen shade) with the tiling
// room's yes/no box. Yes hides both buttons, writes "Bye..." and hands over to the caller's
// quit routine; the dialog then stays on screen until the program ends, and Cancel no longer
// closes it. No closes it. The back key and the help tab's quit button open it.
//
// Its two values are static and outlive scenes: the touch input resets them when its scene
// goes. A dialog opened while one is open is refused, so there is never more than one.
#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace museum {

class OmbrixQuitDialog {   // static only
public:
    static constexpr int SortingOrder = 32000;
    static constexpr const char* Question = "Quit the application?";
    static constexpr const char* Goodbye = "Bye...";

    // Opens the dialog; nothing when it is already open (the new action is dropped).
    static void Show(std::function<void()> onYes);
    // Closes the dialog unless Yes was pressed.
    static void Cancel();
    // Forgets the dialog and the quitting flag without touching any object.
    static void ResetStatics();
    static bool IsOpen();
    static bool IsQuitting();

private:
    static void Close();
    static inline engine::Ref<engine::GameObject> _root;
    static inline bool _quitting = false;
};

}  // namespace museum
