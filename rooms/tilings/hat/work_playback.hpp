#pragma once
// What the hat asks of the Penrose tiling's recorded work: whether it is playing. While it
// plays the hat takes no clicks and silences its voices, so that the two never sound over
// each other. The work's player implements it; the hat finds it among the scene's components
// (inactive ones included) and asks once a frame.
namespace museum::RizezOvorido {

class IRizezOvoridoWorkPlayback {
public:
    virtual bool IsPlaying() const = 0;

protected:
    ~IRizezOvoridoWorkPlayback() = default;
};

}  // namespace museum::RizezOvorido
