#pragma once
// The log reader: the log keeper's recent entries, newest first and coloured by type, with
// counters of errors, warnings and other messages, a filter that cycles through three
// choices, and a refresh every 2 seconds while the panel is open.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frame/logs/logger.hpp"

namespace museum {

// One row of the list.
class LogReaderEntry : public engine::Component {
public:
    std::string _txtLine;  // the row's rich text, shown on the first text at or under the row

    void SetEntry(const LogEntry& entry);
    static std::string FormatLine(const LogEntry& entry);
};

class LogReaderPanel : public engine::Component {
public:
    enum class FilterMode { Errors = 0, ErrorsAndWarnings = 1, All = 2 };

    engine::Ref<engine::GameObject> _panelRoot;
    engine::Ref<engine::Transform> _entriesContainer;
    engine::Ref<LogReaderEntry> _entryPrefab;  // row template, kept outside the container
    FilterMode _currentFilter = FilterMode::All;
    engine::RoutineHandle _refreshRoutine;
    static inline const std::array<std::string, 3> k_FilterLabels{"Errors only", "Errors + Warnings", "All"};

    // What the label, the counters and the list show.
    std::string _txtFilterLabel;
    std::string _txtCounters;
    float _scrollPosition = 1;  // 1 is the top of the list

    // The widgets that show them, and the panel's buttons (each optional).
    engine::Ref<engine::ui::TextBase> _lblFilter;
    engine::Ref<engine::ui::TextBase> _lblCounters;
    engine::Ref<engine::ui::ScrollRect> _scrollRect;
    engine::Ref<engine::ui::Button> _btnClose;
    engine::Ref<engine::ui::Button> _btnFilterCycle;

    void Start() override;

    void Show();
    void Hide();
    void Refresh();
    void OnFilterCycleClicked();
    bool PassesFilter(const LogEntry& entry) const;

    static std::string CountersText(int errors, int warnings, int info);
    // The rows now under the container, top first.
    std::vector<LogReaderEntry*> Rows() const;

private:
    engine::Routine refreshEvery2s();
    void clearRows();
    void showTexts();
    bool _bound = false;
};

}  // namespace museum
