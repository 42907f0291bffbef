#pragma once
// Walking a copy of a list that the walk itself may change (a callback that adds or removes
// an entry). Each call site keeps its copy's storage from walk to walk, so that a walk
// allocates nothing once the copy has its size; a walk inside a walk from the same site takes
// a fresh copy. Main thread only; the call site is told apart by its lambda's type.
#include <vector>

namespace engine {

template <class T, class F>
void ForEachInCopy(const std::vector<T>& list, F&& f) {
    static std::vector<T> copy;
    static bool walking = false;
    if (walking) {
        const std::vector<T> nested(list);
        for (const T& x : nested) f(x);
        return;
    }
    walking = true;
    copy.assign(list.begin(), list.end());
    struct Done {
        ~Done() { walking = false; }
    } done;
    for (const T& x : copy) f(x);
}

}  // namespace engine
