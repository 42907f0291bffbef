#include "editions/tiling/ombrix_quit_dialog.hpp"

namespace museum {

void OmbrixQuitDialog::Show(std::function<void()>) {}
void OmbrixQuitDialog::Cancel() {}
void OmbrixQuitDialog::ResetStatics() {}
bool OmbrixQuitDialog::IsOpen() { return false; }
bool OmbrixQuitDialog::IsQuitting() { return false; }

}  // namespace museum
