#pragma once
// The room's components check their scene references once, at start: the names of those not
// set are logged as one error of the component and kept, and the steps that need them are
// skipped.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/object.hpp"

namespace museum::voices {

// "[owner] Missing scene references: a, b" when any reference is not set; the names, or "".
std::string ReportMissing(std::initializer_list<std::pair<bool, const char*>> references, const std::string& owner,
                          const engine::Object* context);

}  // namespace museum::voices
