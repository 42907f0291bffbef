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

}  // namespace museum
