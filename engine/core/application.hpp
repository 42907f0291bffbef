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

// Asks the application to quit at the end of the frame; handlers may refuse.
void Quit(int exitCode = 0);
bool quitRequested();
int exitCode();
// Handlers asked before a quit: returning false refuses it.
void addWantsToQuit(std::function<bool()> handler);
Event<>& quitting();

// Folders: persistent data ($XDG_DATA_HOME/zelm unless overridden) and the others.
std::string persistentDataPath();
void setPersistentDataPath(std::string path);
}  // namespace engine::Application
