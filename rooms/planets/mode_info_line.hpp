#pragma once
// The one-line caption under the Zazuze-4Z room's mode buttons: it names the construction the
// room's display mode shows and credits where it comes from. It is rewritten only when the mode
// or the JQZ flag changes (and on the first frame), so the label is not touched every frame.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class ModeInfoLine : public engine::Component {
public:
    engine::Ref<engine::ui::TextBase> infoText;   // may be absent: then nothing is written

    // The line of a display mode; the JQZ flag gives the JQZ line whatever the mode; a mode
    // outside 0 to 6 gives the empty text.
    static std::string LineFor(int mode, bool jqz);
    // How often the label was written, for the room's tests.
    int writes() const { return writes_; }

    void Update() override;

private:
    int _lastMode = -1;
    bool _lastJqz = false;
    int writes_ = 0;
};

}  // namespace museum
