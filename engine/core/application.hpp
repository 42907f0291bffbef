#pragma once
// The application: identity, flags, quit requests and the persistent folders' roots.
#include <functional>
#include <string>

#include "engine/core/event.hpp"

namespace engine::Application {
const std::string& productName();
const std::string& companyName();
const std::string& version();
const std::string& buildDate();     // "yyyy-MM-dd HH:mm:ss" of the build
bool isDevelopmentBuild();
bool isPlaying();
bool isHeadless();
// Running inside a development editor rather than as the built application. Always false
// for this engine's own runs; tests set it to stand in for an editor session.
bool isEditor();
std::string platform();             // "Linux"
unsigned seed();                    // the run's random seed (--seed)

void setProductName(std::string n);
void setDevelopmentBuild(bool on);
void setHeadless(bool on);
void setEditor(bool on);
void setSeed(unsigned s);

// Where a request to quit came from: the application's own call, or the window being closed.
enum class QuitOrigin { Application, Window };

// Asks the application to quit at the end of the frame; handlers may refuse. A run with a
// frame limit ends at its limit whatever the handlers say.
void Quit(int exitCode = 0, QuitOrigin origin = QuitOrigin::Application);
// The origin of the latest request (what a handler asked about reads).
QuitOrigin quitOrigin();
bool quitRequested();
int exitCode();
// Handlers asked before a quit: returning false refuses it.
void addWantsToQuit(std::function<bool()> handler);
Event<>& quitting();

// Folders: persistent data ($XDG_DATA_HOME/zelm unless overridden) and the others.
std::string persistentDataPath();
void setPersistentDataPath(std::string path);
}  // namespace engine::Application
