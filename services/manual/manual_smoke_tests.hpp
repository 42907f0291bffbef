#pragma once
// Self-checks that a scene can carry: the Markdown conversion and the manual reader
// exercised at start, with the results in the log.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace ZelM::Manual {

class RichTextSmokeTest : public engine::Component {
public:
    engine::Ref<engine::ui::TextBase> targetText;  // optional: shows the converted sample

    // The Markdown sample: headings, emphasis, bullets, code and the rich text's own tags.
    static const char* Sample();
    void Start() override;
};

class ManualIntegrationSmokeTest : public engine::Component {
public:
    int testSceneNumber = 1;

    int Passed() const { return _passed; }
    int Failed() const { return _failed; }

    void Awake() override;

private:
    void Check(bool ok, const std::string& description);
    int _passed = 0, _failed = 0;
};

}  // namespace ZelM::Manual
