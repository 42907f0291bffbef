/*
 * Gives each object an id and a shared life token, and redirects handles when a tree is copied.
 * Between beginClone and endClone, Ref copies on the same thread register their address and
 * target; a Ref that dies unregisters. endClone then points each survivor whose target was copied
 * at that copy.
 */
#include "engine/core/object.hpp"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
// Atomic, so objects created on different threads still get distinct ids.
std::atomic<int> g_nextId{1};
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}
Object::Object(std::string name) : name_(std::move(name)), id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}
Object::Object(const Object& other) : name_(other.name_), id_(g_nextId++), token_(std::make_shared<LifeToken>()) {}
// Handles share the token, so it outlives the object and they can still read that it is gone.
Object::~Object() { token_->alive = false; }

std::string ShortTypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : t.name();
    std::free(d);
    // Drop template arguments' namespaces only at the top level: "a::b::C<x::Y>" -> "C<x::Y>".
    int depth = 0;
    // Start of the last name part outside angle brackets. In the example the separators at 1 and 4
    // move it to 3 and then 6; the one inside the brackets is ignored.
    std::size_t cut = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<') ++depth;
        else if (ch == '>') --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

std::string Object::typeName() const { return ShortTypeName(typeid(*this)); }

namespace detail {

struct CloneContext {
    struct Entry {
        const Object* target;
        std::function<void(Object*)> retarget;
    };
    std::unordered_map<void*, Entry> refs;
};

namespace {
thread_local CloneContext* t_ctx = nullptr;
}

CloneContext* currentCloneContext() { return t_ctx; }
void registerClonedRef(CloneContext* ctx, void* ref, const Object* target, std::function<void(Object*)> fn) {
    ctx->refs[ref] = CloneContext::Entry{target, std::move(fn)};
}
// Without this, endClone would write through the address of a temporary handle already destroyed.
void unregisterClonedRef(CloneContext* ctx, void* ref) { ctx->refs.erase(ref); }

// Used by Instantiate: begin recording, then turn recorded handles to the copies.
CloneContext* beginClone() {
    auto* ctx = new CloneContext();
    t_ctx = ctx;
    return ctx;
}
void endClone(CloneContext* ctx, const std::unordered_map<const Object*, Object*>& map) {
    // Cleared first, so that handles copied or destroyed while retargeting do not change refs
    // during the loop.
    t_ctx = nullptr;
    for (auto& [addr, e] : ctx->refs) {
        auto it = map.find(e.target);
        // Targets outside the copied tree are not in the map, so those handles keep pointing at
        // the original object.
        if (it != map.end()) e.retarget(it->second);
    }
    delete ctx;
}

}  // namespace detail
}  // namespace engine
