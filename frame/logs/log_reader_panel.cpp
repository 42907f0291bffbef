/*
 * Shows the Logger's ring of entries as a list of rows with a filter label and counters. Show, the
 * filter button and the timed routine all lead to Refresh, which throws the old rows away and
 * builds new ones from the ring. Texts and scroll position are first stored in fields, and
 * showTexts then copies them to whichever widgets are set. Hide stops the routine, so a closed
 * panel is not rebuilt every two seconds.
 */
#include "frame/logs/log_reader_panel.hpp"

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

using namespace engine;

namespace {
const char* kErrorColour = "#FF6B6B";
const char* kWarningColour = "#FFB84D";
const char* kInfoColour = "#CCCCCC";
}  // namespace

// An error "Disk full" in scene Hub gives a coloured ERR, then 14:05:09 [Hub] Disk full, with the
// stack frame on an indented second line if there is one. Asserts share the LOG tag and colour of
// plain messages.
std::string LogReaderEntry::FormatLine(const LogEntry& e) {
    const char* tag = "LOG";
    const char* colour = kInfoColour;
    std::string second;
    switch (e.type) {
        case LogType::Error:
        case LogType::Exception:
            tag = e.type == LogType::Error ? "ERR" : "EXC";
            colour = kErrorColour;
            if (!e.firstStackFrame.empty()) second = "\n  " + e.firstStackFrame;
            break;
        case LogType::Warning:
            tag = "WAR";
            colour = kWarningColour;
            break;
        case LogType::Log:
        case LogType::Assert:
            break;
    }
    return std::string("<color=") + colour + ">" + tag + "</color> " + FormatDateTime(e.timestamp, "HH:mm:ss") + " [" +
           e.scene + "] " + e.condition + second;
}

void LogReaderEntry::SetEntry(const LogEntry& entry) {
    _txtLine = FormatLine(entry);
    if (auto* t = GetComponentInChildren<ui::TextBase>(true)) t->text = _txtLine;
}

std::string LogReaderPanel::CountersText(int errors, int warnings, int info) {
    auto plural = [](int n) { return n == 1 ? "" : "s"; };
    return "<color=#FF6B6B>" + std::to_string(errors) + " Error" + plural(errors) + "</color> | " +
           "<color=#FFB84D>" + std::to_string(warnings) + " Warning" + plural(warnings) + "</color> | " +
           "<color=#CCCCCC>" + std::to_string(info) + " Info</color>";
}

void LogReaderPanel::Start() {
    if (_panelRoot) _panelRoot->SetActive(false);
    // Guards against binding twice: with two listeners on the filter button, one click would skip
    // a filter.
    if (_bound) return;
    _bound = true;
    if (_btnClose) _btnClose->onClick.AddListener([this] { Hide(); });
    if (_btnFilterCycle) _btnFilterCycle->onClick.AddListener([this] { OnFilterCycleClicked(); });
}

void LogReaderPanel::showTexts() {
    if (_lblFilter) _lblFilter->text = _txtFilterLabel;
    if (_lblCounters) _lblCounters->text = _txtCounters;
    if (_scrollRect) _scrollRect->setVerticalNormalizedPosition(_scrollPosition);
}

void LogReaderPanel::Show() {
    Debug::Log("[LogReaderPanel] Show");
    if (_panelRoot) _panelRoot->SetActive(true);
    Refresh();
    // The earlier routine is stopped first, so a second Show without a Hide does not leave two
    // timers refreshing.
    StopRoutine(_refreshRoutine);
    _refreshRoutine = StartRoutine(refreshEvery2s());
}

void LogReaderPanel::Hide() {
    Debug::Log("[LogReaderPanel] Hide");
    if (_panelRoot) _panelRoot->SetActive(false);
    StopRoutine(_refreshRoutine);
}

Routine LogReaderPanel::refreshEvery2s() {
    for (;;) {
        co_await WaitForSeconds(2);
        Refresh();
    }
}

void LogReaderPanel::OnFilterCycleClicked() {
    // Wraps after the last choice: All is 2, and (2 + 1) % 3 is 0, Errors. The 3 must match both
    // the enum and k_FilterLabels, which is indexed by the same value.
    _currentFilter = static_cast<FilterMode>((static_cast<int>(_currentFilter) + 1) % 3);
    const std::string& label = k_FilterLabels[static_cast<int>(_currentFilter)];
    Debug::Log("[LogReaderPanel] Filter \xE2\x86\x92 " + label);
    _txtFilterLabel = label;
    Refresh();
    showTexts();
}

bool LogReaderPanel::PassesFilter(const LogEntry& e) const {
    const bool error = e.type == LogType::Error || e.type == LogType::Exception;
    switch (_currentFilter) {
        case FilterMode::Errors: return error;
        case FilterMode::ErrorsAndWarnings: return error || e.type == LogType::Warning;
        case FilterMode::All: return true;
    }
    return true;
}

void LogReaderPanel::clearRows() {
    if (!_entriesContainer) return;
    for (Transform* child : _entriesContainer->children()) Destroy(child->gameObject());
}

// Rows that clearRows has given to Destroy may still hang under the container, so those being
// destroyed are left out.
std::vector<LogReaderEntry*> LogReaderPanel::Rows() const {
    std::vector<LogReaderEntry*> out;
    if (!_entriesContainer) return out;
    for (Transform* child : _entriesContainer->children())
        if (auto* row = child->GetComponent<LogReaderEntry>(); row && !row->isDestroying()) out.push_back(row);
    return out;
}

void LogReaderPanel::Refresh() {
    clearRows();
    _txtFilterLabel = k_FilterLabels[static_cast<int>(_currentFilter)];
    Logger* keeper = Logger::loggerInstance;
    if (!keeper) {
        _txtCounters = CountersText(0, 0, 0);
        showTexts();
        return;
    }
    const auto& ring = keeper->GetRecentEntries();
    // The counts cover the whole ring whatever the filter is, and asserts count as info.
    int errors = 0, warnings = 0, info = 0;
    for (const auto& e : ring) {
        if (e.type == LogType::Error || e.type == LogType::Exception) ++errors;
        else if (e.type == LogType::Warning) ++warnings;
        else ++info;
    }
    _txtCounters = CountersText(errors, warnings, info);
    if (!_entryPrefab || !_entriesContainer) {  // no rows; the counters stay
        showTexts();
        return;
    }
    int made = 0;
    {
        // The ring holds the oldest entry first, so walking it backwards puts the newest row on
        // top.
        for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
            if (!PassesFilter(*it)) continue;
            GameObject* go = Instantiate(_entryPrefab->gameObject(), _entriesContainer.get());
            // Switched on explicitly, so the row shows even if the template is kept inactive.
            go->SetActive(true);
            if (auto* row = go->GetComponent<LogReaderEntry>()) row->SetEntry(*it);
            ++made;
        }
    }
    // An empty list replaces the counters with its reason: with three warnings in the ring and the
    // filter on errors, the text says that no entry matches the filter.
    if (made == 0)
        _txtCounters = ring.empty() ? "<color=#888888>No log entries recorded.</color>"
                                    : "<color=#888888>No entries for current filter.</color>";
    _scrollPosition = 1;
    showTexts();
}

}  // namespace museum
