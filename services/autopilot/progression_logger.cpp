#include "services/autopilot/progression_logger.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

namespace {
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%y%m%d%H%M", &local);
    return buf;
}
std::string ApplicationDataPath() { return engine::Application::persistentDataPath() + "/data"; }
}  // namespace

ProgressionLogger* ProgressionLogger::GetOrCreate() {
    if (auto* live = Instance.get(); live && !live->isDestroying()) return live;
    auto* go = engine::GameObject::Create("ProgressionLogger");
    auto* logger = go->AddComponent<ProgressionLogger>();
    if (!Instance) Instance = logger;
    return logger;
}

ProgressionLogger::~ProgressionLogger() {
    if (_writer) std::fclose(_writer);
}

void ProgressionLogger::Awake() {
    if (auto* live = Instance.get(); live && live != this && !live->isDestroying()) {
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
    namespace fs = std::filesystem;
    fs::path data = fs::absolute(fs::path(ApplicationDataPath()));
    return (data / ".." / "Logs").lexically_normal().string();
}

std::string ProgressionLogger::FileNameForNow() {
    return "progr" + TimeStamp() + ".txt";
}

std::string ProgressionLogger::ChordLine(std::span<const int> notes) {
    std::string line;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i) line += ' ';
        line += std::to_string(notes[i]);
    }
    return line;
}

void ProgressionLogger::StartSession() {
    EndSession();
    namespace fs = std::filesystem;
    std::string folder;
    try {
        folder = LogFolder();
        fs::create_directories(folder);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ProgressionLogger] Cannot open log: ") + e.what(), this);
        return;
    }
    std::string path = (fs::path(folder) / FileNameForNow()).string();
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        engine::Debug::LogError("[ProgressionLogger] Cannot open log: " + path + ": " + std::strerror(errno), this);
        return;
    }
    _writer = f;
    _currentFile = path;
}

void ProgressionLogger::WriteLine(const std::string& line) {
    if (!_writer) return;
    errno = 0;
    bool ok = std::fputs(line.c_str(), _writer) >= 0 && std::fputc('\n', _writer) != EOF && std::fflush(_writer) == 0;
    if (!ok) {
        std::string why = errno ? std::strerror(errno) : "the line could not be written";
        engine::Debug::LogError("[ProgressionLogger] Write error: " + why, this);
        std::clearerr(_writer);
    }
}

void ProgressionLogger::LogParametersChanged(const std::string& headerLine) { WriteLine(headerLine); }

void ProgressionLogger::LogChord(std::span<const int> notes) {
    if (notes.empty() || !_writer) return;
    WriteLine(ChordLine(notes));
}

void ProgressionLogger::EndSession() {
    if (_writer) {
        std::fflush(_writer);
        std::fclose(_writer);
    }
    _writer = nullptr;
    _currentFile.clear();
}

}  // namespace museum
