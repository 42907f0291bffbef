#pragma once
// What the phone editions' session recorders share when they send: the launch event's body
// (the measurement protocol's form, with each recorder's own parameters), the client id made
// once per install, and the release of a request still in flight when its routine is dropped
// (the recorder destroyed), so no answer arrives for an owner that is gone.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/fields.hpp"
#include "engine/net/http.hpp"

namespace museum {

template <class Params>
struct AnalyticsEvent {
    std::string name;
    Params params;
    ZELM_FIELDS(name, params)
};

template <class Params>
struct AnalyticsEventPayload {
    std::string client_id;
    std::vector<AnalyticsEvent<Params>> events;
    ZELM_FIELDS(client_id, events)
};

// The client id stored under `key`; a new random GUID (36 characters, hyphenated), stored and
// saved, when there is none.
std::string GetOrCreateClientIdAt(const std::string& key);

struct ReleaseAtEnd {
    std::shared_ptr<engine::HttpOperation> op;
    ~ReleaseAtEnd() {
        if (op) op->release();
    }
};

}  // namespace museum
