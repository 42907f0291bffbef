#pragma once
// The pi edition's scene takes fingers and the mouse, not the museum's laser pointers: once
// the first scene has loaded, its event system's other input modules are switched off and the
// touch-and-mouse module is switched on (added when missing). Installed with the edition.
namespace museum {

struct Apk_PiEventSystemFix {
    static constexpr const char* MOBILE_SCENE = "PELVOPi";
    static void Apply();
    // Registers Apply to run once after the application's first scene.
    static void Install();
};

}  // namespace museum
