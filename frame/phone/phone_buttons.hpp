#pragma once
// The phone editions' panels bind each of their buttons to one of their own handlers (a
// listener calls it only while the component lives, and an unset button is skipped) and open
// their help links.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/object.hpp"
#include "engine/platform/share.hpp"
#include "engine/ui/selectable.hpp"

namespace museum::phone {

template <class T>
void BindClick(T* self, engine::ui::Button* button, void (T::*handler)()) {
    if (!button) return;
    button->onClick.AddListener([ref = engine::Ref<T>(self), handler] {
        if (T* t = ref.get()) (t->*handler)();
    });
}

template <class T>
void BindClicks(T* self, std::initializer_list<std::pair<engine::Ref<engine::ui::Button>*, void (T::*)()>> bindings) {
    for (const auto& [button, handler] : bindings) BindClick(self, button->get(), handler);
}

// A help tab's link: opened by the platform when the edition ships one, nothing when empty.
inline void OpenLink(const std::string& url) {
    if (!url.empty()) engine::Url::Open(url);
}

}  // namespace museum::phone
