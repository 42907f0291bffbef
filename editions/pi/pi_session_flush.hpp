#pragma once
// Where the pi edition's goodbye reaches the session recorder: the recorder, when the edition
// runs one, registers its flush here; without one the goodbye flushes nothing.
#include "engine/core/routine.hpp"

namespace museum {

class IPiSessionFlush {
public:
    virtual ~IPiSessionFlush() = default;
    // Sends what the session holds; the goodbye starts it and does not wait for it.
    virtual engine::Routine FlushSessionRoutine() = 0;

    static inline IPiSessionFlush* Current = nullptr;
};

}  // namespace museum
