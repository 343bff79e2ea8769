#pragma once
// Listeners of a control's event (a click, a changed value). Invoke calls the listeners in
// the order they were added, over a copy of the list, so a listener may add or remove
// listeners; an exception thrown by a listener goes to the caller of Invoke. Listeners added
// by code belong to this object only: a copy (an instantiated control) starts without them.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
