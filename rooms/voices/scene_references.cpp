/*
 * Joins the names whose flag is false into one comma-separated list, logs it as a single error
 * tied to the context object, and returns it so callers can test for emptiness.
 */
#include "rooms/voices/scene_references.hpp"

#include "engine/core/log.hpp"

namespace museum::voices {

std::string ReportMissing(std::initializer_list<std::pair<bool, const char*>> references, const std::string& owner,
                          const engine::Object* context) {
    std::string missing;
    for (const auto& [present, name] : references)
        if (!present) missing += (missing.empty() ? "" : ", ") + std::string(name);
    if (!missing.empty()) engine::Debug::LogError("[" + owner + "] Missing scene references: " + missing, context);
    return missing;
}

}  // namespace museum::voices
