/*
 * Messages written through Debug are kept by the Logger, and the log reader turns them into rows
 * and a counter line when it is shown, refreshed, switched to another filter or reached by its own
 * timer. The scene builder stores the reader in a shared pointer, so a test has to start its loop
 * before touching it. The temporary folder stands before the loop because the Logger writes its
 * files there.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "frame/logs/log_reader_panel.hpp"
#include "temp_folder.hpp"

using namespace engine;
using museum::LogReaderEntry;
using museum::LogReaderPanel;
using museum::Logger;

namespace {

// Set anew by each test's scene builder and owned by that scene, so it is valid only while that
// test's loop lives.
LogReaderPanel* panel = nullptr;

void buildReader(Scene&) {
    GameObject::Create("Logger")->AddComponent<Logger>();
    auto* root = GameObject::Create("LogReader");
    panel = root->AddComponent<LogReaderPanel>();
    // The reader sits on the very object it shows and hides.
    panel->_panelRoot = root;
    panel->_entriesContainer = GameObject::Create("Entries", root->transform())->transform();
    auto* tmpl = GameObject::Create("EntryTemplate");
    // The template stays inactive and outside the Entries container, so it is neither seen nor
    // counted as a row; the rows made from it are active.
    tmpl->SetActive(false);
    panel->_entryPrefab = tmpl->AddComponent<LogReaderEntry>();
}

std::vector<std::string> rowTexts() {
    std::vector<std::string> out;
    // Cuts the coloured tag and the nine characters after it. The 18 is nine for the closing mark
    // with its space and nine for that varying part, so what is left starts at the scene's
    // bracket.
    for (auto* r : panel->Rows()) out.push_back(r->_txtLine.substr(r->_txtLine.find("</color> ") + 18));
    return out;
}

}  // namespace

TEST(LogReader, CountersFiltersAndNewestFirstRows) {
    TempFolder dir;
    TestLoop loop;
    loop.start({{"Hall", buildReader}});
    loop.step();
    EXPECT_FALSE(panel->_panelRoot->activeSelf());

    panel->Show();
    EXPECT_TRUE(panel->_panelRoot->activeSelf());
    EXPECT_EQ(panel->_txtCounters, "<color=#888888>No log entries recorded.</color>");
    EXPECT_EQ(panel->_txtFilterLabel, "All");

    Debug::LogWarning("w1");
    // The row shows just the first stack frame, trimmed and set on an indented second line.
    Debug::Write(LogType::Exception, "boom", "  at Boom ()  \nat Main ()");
    Debug::LogWarning("w2");
    Debug::LogAssertion("checked");
    panel->Refresh();
    // The exception counts as an error and the assertion as info. One error is written in the
    // singular, two warnings in the plural.
    EXPECT_EQ(panel->_txtCounters,
              "<color=#FF6B6B>1 Error</color> | <color=#FFB84D>2 Warnings</color> | <color=#CCCCCC>1 Info</color>");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"[Hall] checked", "[Hall] w2", "[Hall] boom\n  at Boom ()", "[Hall] w1"}));
    auto rows = panel->Rows();
    EXPECT_EQ(rows[0]->_txtLine.substr(0, 27), "<color=#CCCCCC>LOG</color> ");  // assertions read as info
    EXPECT_EQ(rows[2]->_txtLine.substr(0, 27), "<color=#FF6B6B>EXC</color> ");
    EXPECT_EQ(rows[3]->_txtLine.substr(0, 27), "<color=#FFB84D>WAR</color> ");
    EXPECT_TRUE(rows[0]->gameObject()->activeSelf());

    panel->OnFilterCycleClicked();
    EXPECT_EQ(panel->_txtFilterLabel, "Errors only");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"[Hall] boom\n  at Boom ()"}));
    panel->OnFilterCycleClicked();
    EXPECT_EQ(panel->_txtFilterLabel, "Errors + Warnings");
    // The exception and the two warnings; the assertion counts as info and drops out.
    EXPECT_EQ(panel->Rows().size(), 3u);
    panel->OnFilterCycleClicked();
    EXPECT_EQ(panel->_txtFilterLabel, "All");
    loop.step();  // replaced rows are gone at the end of the frame
    EXPECT_EQ(panel->_entriesContainer->childCount(), 4);
}

TEST(LogReader, EmptyFilterTextAndTheTwoSecondRefresh) {
    TempFolder dir;
    // Frames of 0.1 seconds let the test stop just short of the two-second refresh: 1.9 seconds
    // leave the rows as they were, 0.2 more bring in the late error.
    TestLoop loop(0.1f);
    loop.start({{"Hall", buildReader}});
    loop.step();
    Debug::LogWarning("only a warning");
    panel->Show();
    panel->OnFilterCycleClicked();  // Errors only
    EXPECT_TRUE(panel->Rows().empty());
    EXPECT_EQ(panel->_txtCounters, "<color=#888888>No entries for current filter.</color>");

    panel->OnFilterCycleClicked();  // Errors + Warnings
    EXPECT_EQ(panel->Rows().size(), 1u);
    Debug::LogError("late");
    loop.runFor(1.9);
    EXPECT_EQ(panel->Rows().size(), 1u);
    loop.runFor(0.2);
    EXPECT_EQ(panel->Rows().size(), 2u);

    panel->Hide();
    EXPECT_FALSE(panel->_panelRoot->activeSelf());
    Debug::LogError("after hide");
    // Three seconds would be enough for another refresh, but a hidden reader does not rebuild its
    // rows.
    loop.runFor(3);
    EXPECT_EQ(panel->Rows().size(), 2u);
}

// With no Logger in the scene and none of the reader's fields set, Refresh must still run. It
// writes zero counters and not the grey line for an empty log.
TEST(LogReader, WithoutAKeeperOrTemplate) {
    TestLoop loop;
    loop.start({{"Hall", [](Scene&) { panel = GameObject::Create("LogReader")->AddComponent<LogReaderPanel>(); }}});
    loop.step();
    panel->Refresh();
    EXPECT_EQ(panel->_txtCounters, LogReaderPanel::CountersText(0, 0, 0));
    EXPECT_EQ(LogReaderPanel::CountersText(0, 0, 0),
              "<color=#FF6B6B>0 Errors</color> | <color=#FFB84D>0 Warnings</color> | <color=#CCCCCC>0 Info</color>");
}
