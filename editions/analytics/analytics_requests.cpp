/*
 * Gives an install one lasting client id per key: the first call makes and saves it, later calls
 * read it back.
 */
#include "editions/analytics/analytics_requests.hpp"

#include "engine/base/guid.hpp"
#include "engine/base/prefs.hpp"

namespace museum {

std::string GetOrCreateClientIdAt(const std::string& key) {
    std::string id = engine::Prefs::GetString(key);
    if (!id.empty()) return id;
    id = engine::Guid::NewGuid().ToString();
    engine::Prefs::SetString(key, id);
    engine::Prefs::Save();
    return id;
}

}  // namespace museum
