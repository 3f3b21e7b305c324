#pragma once
// A UI event (a button's click, a slider's value change): the scene's bindings, then the listeners that code
// added, in that order. Each one runs guarded on the widget, so a faulty binding logs one error line naming the
// widget and the event, and the next one still runs. Copying a widget copies its bindings, not code listeners.
//
// Value events (UIFloatEvent) hand their value to a bound method that takes one float and has no argument of
// its own in the binding; a binding with an int argument passes that argument instead.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/MethodBinding.h"

namespace engine {

class Component;

namespace ui {

// Runs one binding; `value` (may be null) is the event's own value.
void invokeBinding(const MethodBinding& binding, const float* value);

template <typename... Args>
class UIEventOf {
public:
    using Listener = std::function<void(Args...)>;

    std::vector<MethodBinding> bindings;

    UIEventOf() = default;
    UIEventOf(const UIEventOf& o) : bindings(o.bindings) {}
    UIEventOf& operator=(const UIEventOf& o) {
        bindings = o.bindings;
        return *this;
    }

    // Returns an id for removeListener.
    int addListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void removeListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void addBinding(Component* target, std::string method) {
        MethodBinding b;
        b.target = target;
        b.method = std::move(method);
        bindings.push_back(std::move(b));
    }
    void addBinding(Component* target, std::string method, int argument) {
        MethodBinding b;
        b.target = target;
        b.method = std::move(method);
        b.hasArgument = true;
        b.argument = argument;
        bindings.push_back(std::move(b));
    }

    // `callback` names the event in error lines ("onClick").
    void invoke(Component& owner, const char* callback, Args... args) const;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

using UIEvent = UIEventOf<>;
using UIFloatEvent = UIEventOf<float>;

namespace detail {
void runGuarded(Component& owner, const char* callback, const std::function<void()>& fn);
}

template <typename... Args>
void UIEventOf<Args...>::invoke(Component& owner, const char* callback, Args... args) const {
    // Copies: a listener may add or remove listeners, or destroy the widget.
    std::vector<MethodBinding> calls = bindings;
    std::vector<Entry> fns = listeners_;
    for (const auto& b : calls)
        detail::runGuarded(owner, callback, [&] {
            if constexpr (sizeof...(Args) == 1) {
                float value = (static_cast<float>(args), ...);
                invokeBinding(b, &value);
            } else {
                invokeBinding(b, nullptr);
            }
        });
    for (const auto& e : fns) detail::runGuarded(owner, callback, [&] { e.fn(args...); });
}

}  // namespace ui
}  // namespace engine
