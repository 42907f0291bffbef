#pragma once
// A stable sort in place that needs no buffer, for the short lists a frame sorts (cameras,
// raycast results): std::stable_sort takes a buffer from the heap on every call. Quadratic,
// so for lists of tens, not thousands.
#include <utility>

namespace engine {

template <class It, class Less>
void StableSortSmall(It first, It last, Less less) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i)
        for (It j = i; j != first && less(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
}

}  // namespace engine
