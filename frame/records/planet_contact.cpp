/*
 * Turns a trigger contact into the shared number and tag that other code polls, each accepted
 * contact overwriting the one before.
 */
#include "frame/records/planet_contact.hpp"

#include <charconv>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "frame/records/planet_records.hpp"

namespace museum {

using namespace engine;

int NumberAtEndOfName(std::string_view name) {
    if (name.size() < 2) return 0;
    std::string_view end = name.substr(name.size() - 2);
    if (end.front() == ' ') end.remove_prefix(1);   // white space before a one-digit number
    int v = 0;
    auto [p, ec] = std::from_chars(end.data(), end.data() + end.size(), v);
    // The whole remainder must parse: "P07" leaves "07" and gives 7, while "P7" stops at the
    // letter and gives 0.
    return ec == std::errc() && p == end.data() + end.size() ? v : 0;
}

void CollideMain::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->tag() == "Untagged") return;
    DodovuPilotP4D::collNr = NumberAtEndOfName(go->name());
    DodovuPilotP4D::collTag = go->tag() == "Undefined" ? ". .. . .. ." : go->tag();
}

}  // namespace museum
