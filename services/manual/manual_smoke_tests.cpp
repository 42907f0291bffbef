/*
 * Runs two self-checks whose outcome goes to the log. The first converts a fixed Markdown sample
 * and can show the result on a text element. The second adds a ManualReader to its own object,
 * loads one scene's manual and tests lookup and conversion section by section, tallying the
 * results in _passed and _failed. A failed check there is logged and counted, and the run carries
 * on with the next.
 */
#include "services/manual/manual_smoke_tests.hpp"

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/markdown.hpp"
#include "services/manual/manual_reader.hpp"

namespace ZelM::Manual {

namespace Debug = engine::Debug;

const char* RichTextSmokeTest::Sample() {
    // Covers the combinations that are easy to break: colour by value and by name, emphasis inside
    // a colour tag, colour inside a superscript, tags inside bullets and several tags on one line.
    // The Greek letters are written as UTF-8 bytes, so they do not depend on the encoding of this
    // source.
    return "## Rich text check\n"
           "Some **bold** and *italic* words.\n"
           "\n"
           "- first bullet\n"
           "- second bullet with `inline code`\n"
           "\n"
           "# Level one heading\n"
           "<color=#FF8000>orange by value</color> and <color=green>green by name</color>\n"
           "\n"
           "<color=#00C0FF>**bold in colour**</color> and <color=yellow>*italic in colour*</color>\n"
           "\n"
           "Greek: <color=#FF4040>\xCE\xB1</color> <color=#40FF40>\xCE\xB2</color> <color=#4040FF>\xCE\xB3</color>\n"
           "\n"
           "- <color=red>red bullet</color>\n"
           "- <color=blue>blue bullet</color>\n"
           "\n"
           "<color=red>one</color> <color=green>two</color> <color=blue>three</color> on one line\n"
           "\n"
           "x<sup><color=#FFD700>2</color></sup> + y<sup>n</sup>\n";
}

void RichTextSmokeTest::Start() {
    engine::ui::RichTextResult r = engine::ui::MarkdownToRichText(Sample());
    // On an error the target text keeps what it showed before.
    if (!r.ok()) {
        Debug::LogError("[SmokeTest] FAIL: " + r.error, this);
        return;
    }
    if (engine::ui::TextBase* t = targetText.get()) t->text = r.text;
    Debug::Log(engine::Format("[SmokeTest] PASS: Markdown converted to rich text ({0} chars).",
                              engine::Str::Length(r.text)),
               this);
}

// Counts and logs one result without ending the run, so callers must guard later steps that rely
// on it themselves.
void ManualIntegrationSmokeTest::Check(bool ok, const std::string& description) {
    if (ok) {
        ++_passed;
        Debug::Log("[ManualSmokeTest] PASS — " + description, this);
    } else {
        ++_failed;
        Debug::LogError("[ManualSmokeTest] FAIL — " + description, this);
    }
}

void ManualIntegrationSmokeTest::Awake() {
    Debug::Log(engine::Format("[ManualSmokeTest] ===== Phase 69 Manual Integration Smoke Test (scene {0}) =====",
                              testSceneNumber),
               this);
    auto* reader = gameObject()->AddComponent<ManualReader>();
    // The result does not stop the test. A complete manual gives 14 passes: 2 here, 3 for each of
    // the three sections and 3 at the end. A missing one gives 10 failures and 1 pass, the UNKNOWN
    // lookup.
    Check(reader->LoadScene(testSceneNumber), "ManualReader.LoadScene returns true");
    Check(reader->IsLoaded(), "ManualReader.IsLoaded is true");
    for (const char* key : ManualReader::KnownSections) {
        std::string k = key;
        Check(reader->HasSection(k), "HasSection(" + k + ")");
        std::optional<std::string> body = reader->GetSection(k);
        // An absent section and an empty one both fail here, but only the absent one skips the
        // conversion, since there is no body to dereference.
        Check(body && !body->empty(), "GetSection(" + k + ") not null/empty");
        if (!body) continue;
        engine::ui::RichTextResult r = engine::ui::MarkdownToRichText(*body);
        if (!r.ok()) {
            // Counted by hand because the message carries the converter's error; the rich text
            // check below is then skipped for this section.
            ++_failed;
            Debug::LogError("[ManualSmokeTest] FAIL — conversion of " + k + " threw: " + r.error, this);
            continue;
        }
        Debug::Log(engine::Format("[ManualSmokeTest]   {0}: {1} chars raw → {2} chars rich text", k,
                                  engine::Str::Length(*body), engine::Str::Length(r.text)),
                   this);
        Check(!r.text.empty(), "conversion of " + k + " gives rich text");
    }
    // An unknown name must give no value at all, which callers can tell apart from a section whose
    // body is empty.
    Check(!reader->GetSection("UNKNOWN").has_value(), "GetSection(UNKNOWN) returns null");
    // The reader's keys are upper case, so these two lookups succeed only if it folds the case of
    // the name it is given.
    Check(reader->HasSection("enjoy"), "HasSection(enjoy) case-insensitive");
    Check(reader->HasSection("Understand"), "HasSection(Understand) case-insensitive");
    Debug::Log("[ManualSmokeTest] ===== Smoke test complete. Check above for any FAIL lines. =====", this);
}

}  // namespace ZelM::Manual
