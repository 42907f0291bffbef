#pragma once
// Writes the chord progressions that the autopilots play into plain text files, one
// file per session: a header line whenever the parameters change, one line per chord.
#include <span>
#include <string>

#include "engine/base/files.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace museum {

class ProgressionLogger : public engine::Component {
public:
    static inline engine::Ref<ProgressionLogger> Instance;
    // The live logger, or a new one on a new object "ProgressionLogger".
    static ProgressionLogger* GetOrCreate();

    // The folder of the progression files: "Logs" beside the application's data folder.
    static std::string LogFolder();
    // "progr" + local "yyMMddHHmm" + ".txt".
    static std::string FileNameForNow();
    // The voices' pitch classes in voice order, separated by single spaces.
    static std::string ChordLine(std::span<const int> notes);

    void StartSession();
    void LogParametersChanged(const std::string& headerLine);
    void LogChord(std::span<const int> notes);
    void EndSession();

    bool HasOpenSession() const { return _writer.isOpen(); }
    const std::string& CurrentFile() const { return _currentFile; }

    ProgressionLogger() = default;
    ProgressionLogger(const ProgressionLogger&) = delete;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void WriteLine(const std::string& line);
    engine::File::Appender _writer;
    std::string _currentFile;
    bool _failing = false;   // the last line could not be written
};

}  // namespace museum
