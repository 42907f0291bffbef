/*
 * Keeps one logger alive across scene loads and appends lines of text to the file of the current
 * session. StartSession opens the file; chords and header lines then go through WriteLine, which
 * drops them while no file is open. The session ends when a new one starts, when the component is
 * destroyed or when the application quits.
 */
#include "services/autopilot/progression_logger.hpp"

#include <cerrno>
#include <utility>

#include "engine/base/data_folder.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

ProgressionLogger* ProgressionLogger::GetOrCreate() {
    if (auto* live = Instance.get(); live && !live->isDestroying()) return live;
    auto* go = engine::GameObject::Create("ProgressionLogger");
    auto* logger = go->AddComponent<ProgressionLogger>();
    if (!Instance) Instance = logger;
    return logger;
}

void ProgressionLogger::Awake() {
    if (auto* live = Instance.get(); live && live != this && !live->isDestroying()) {
        // The whole duplicate object goes, and the return keeps it from being marked to survive
        // scene loads.
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void ProgressionLogger::OnDestroy() {
    EndSession();
    if (Instance.get() == this) Instance = nullptr;
}

void ProgressionLogger::OnApplicationQuit() { EndSession(); }

std::string ProgressionLogger::LogFolder() {
    return engine::Paths::FullPath(engine::Paths::Combine(engine::Paths::Combine(engine::Paths::dataPath(), ".."), "Logs"));
}

std::string ProgressionLogger::FileNameForNow() { return "progr" + engine::Now("yyMMddHHmm") + ".txt"; }

std::string ProgressionLogger::ChordLine(std::span<const int> notes) {
    std::string line;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i) line += ' ';
        line += std::to_string(notes[i]);
    }
    return line;
}

void ProgressionLogger::StartSession() {
    // Closing first means that a failure below leaves no session open, rather than the old one
    // still receiving lines.
    EndSession();
    std::string folder = LogFolder();
    std::string error;
    if (!engine::Directory::CreateDirectory(folder, &error)) {
        engine::Debug::LogError("[ProgressionLogger] Cannot open log: " + error, this);
        return;
    }
    std::string path = engine::Paths::Combine(folder, FileNameForNow());
    // Opened in a local, so _writer and _currentFile change together and only once the file is
    // really open.
    engine::File::Appender writer(path, &error);
    if (!writer.isOpen()) {
        engine::Debug::LogError("[ProgressionLogger] Cannot open log: " + error, this);
        return;
    }
    _writer = std::move(writer);
    _currentFile = path;
}

void ProgressionLogger::WriteLine(const std::string& line) {
    if (!_writer.isOpen()) return;
    // A full disk is said once, until a line goes out again.
    if (_writer.write(line + "\n")) {
        // The exchange reads and clears the flag in one step, so success is reported only for the
        // first good line after a failure, not for every line.
        if (std::exchange(_failing, false)) engine::DataFolder::Succeeded(_currentFile);
        return;
    }
    _failing = true;
    // EIO stands in when the writer holds no error code, so the message still gives a reason.
    if (engine::DataFolder::FirstFailure(_currentFile))
        engine::Debug::LogError("[ProgressionLogger] Write error: " +
                                    engine::DataFolder::PlainReason(_writer.lastError() ? _writer.lastError() : EIO),
                                this);
}

void ProgressionLogger::LogParametersChanged(const std::string& headerLine) { WriteLine(headerLine); }

void ProgressionLogger::LogChord(std::span<const int> notes) {
    // An empty chord would otherwise leave a blank line in the file. WriteLine checks for an open
    // file too; checking here saves building the text.
    if (notes.empty() || !_writer.isOpen()) return;
    WriteLine(ChordLine(notes));
}

void ProgressionLogger::EndSession() {
    _writer.close();  // every line went out as it was written
    _currentFile.clear();
}

}  // namespace museum
