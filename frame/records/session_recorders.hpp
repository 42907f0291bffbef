#pragma once
// What the rooms tell a phone edition's session recorder. The recorders belong to the
// editions, which sit above the rooms: the one of the running edition registers itself
// here, and without one (the museum itself) every call does nothing.
#include <string>

namespace museum {

// The compass edition's recorder: which pilots were used, how many interval systems were
// completed and well-formed scales found, and whether the orientation gag was seen.
class ICompassSessionRecorder {
public:
    virtual ~ICompassSessionRecorder() = default;
    virtual void RecordModeUsed(const std::string& mode) = 0;
    virtual void RecordGISChain() = 0;
    virtual void RecordWFScale() = 0;
    virtual void RecordOrientationGag() = 0;

    static inline ICompassSessionRecorder* Current = nullptr;
};

namespace CompassSession {
inline void RecordModeUsed(const std::string& mode) {
    if (ICompassSessionRecorder* r = ICompassSessionRecorder::Current) r->RecordModeUsed(mode);
}
inline void RecordGISChain() {
    if (ICompassSessionRecorder* r = ICompassSessionRecorder::Current) r->RecordGISChain();
}
inline void RecordWFScale() {
    if (ICompassSessionRecorder* r = ICompassSessionRecorder::Current) r->RecordWFScale();
}
inline void RecordOrientationGag() {
    if (ICompassSessionRecorder* r = ICompassSessionRecorder::Current) r->RecordOrientationGag();
}
}  // namespace CompassSession

// The tiling edition's recorder: seconds spent in each activity of the tiling room, and the
// demos started and played to their end.
enum class SessionActivity { None = 0, PenroseInteractive = 1, PenroseRandom = 2, PenroseDemo = 3, Hat = 4 };

class ITilingSessionRecorder {
public:
    virtual ~ITilingSessionRecorder() = default;
    virtual void ReportActivity(SessionActivity activity) = 0;
    virtual void RecordDemoStarted() = 0;
    virtual void RecordDemoCompleted() = 0;

    static inline ITilingSessionRecorder* Current = nullptr;
};

namespace TilingSession {
inline void ReportActivity(SessionActivity activity) {
    if (ITilingSessionRecorder* r = ITilingSessionRecorder::Current) r->ReportActivity(activity);
}
inline void RecordDemoStarted() {
    if (ITilingSessionRecorder* r = ITilingSessionRecorder::Current) r->RecordDemoStarted();
}
inline void RecordDemoCompleted() {
    if (ITilingSessionRecorder* r = ITilingSessionRecorder::Current) r->RecordDemoCompleted();
}
}  // namespace TilingSession

}  // namespace museum
