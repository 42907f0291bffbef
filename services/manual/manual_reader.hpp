#pragma once
// A scene's manual: a Markdown text resource "Texts/Scene<n>" with a title line
// ("# Scene 4 — Zazuze-4Z" gives the title "Zazuze-4Z") and the sections "## ENJOY",
// "## UNDERSTAND" and "## DEEPEN". The reader holds one manual at a time.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace ZelM::Manual {

class ManualReader : public engine::Component {
public:
    static constexpr std::array<const char*, 3> KnownSections{"ENJOY", "UNDERSTAND", "DEEPEN"};

    // Loads "Texts/Scene<sceneNumber>"; false (and nothing loaded) when it is missing.
    bool LoadScene(int sceneNumber);
    // The same for any text resource path.
    bool LoadFromResourcePath(const std::string& resourcePath);

    bool IsLoaded() const { return _loadedScene >= 0; }
    int LoadedScene() const { return _loadedScene; }
    // Section names are compared without regard to letter case.
    bool HasSection(std::string_view section) const;
    // The body of the section, none when absent (an empty body is an empty text).
    std::optional<std::string> GetSection(std::string_view section) const;
    bool HasAnyKnownSection() const { return !_sections.empty(); }
    // The whole text, for manuals without sections.
    const std::string& GetRawText() const { return _rawText; }
    const std::string& GetTitle() const { return _title; }

    // The parts of a manual's text, without loading or logging.
    struct Parsed {
        std::string raw;
        std::string title;
        bool hasTitle = false;
        std::map<std::string, std::string> sections;  // upper-case key -> body
        std::vector<std::string> order;               // keys as they were parsed
    };
    static Parsed Parse(std::string_view text);
    // "Scene 12 – Name" -> "Name"; anything else is returned trimmed.
    static std::string StripScenePrefix(std::string_view title);

private:
    void Clear();
    bool Load(const std::string& path, int sceneNumber, bool sceneManual);

    std::map<std::string, std::string> _sections;
    int _loadedScene = -1;
    std::string _title;
    std::string _rawText;
};

}  // namespace ZelM::Manual
