#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

namespace sky {

// A list of listeners that a widget calls when something happens (a click,
// a new slider value). Listeners may add or remove listeners while being
// called: the call goes to the list as it was when Invoke began, minus any
// listener removed meanwhile.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = nextId_++;
        entries_.push_back({id, std::make_shared<Slot>(Slot{std::move(fn), false})});
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                it->slot->removed = true;
                entries_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.slot->removed = true;
        entries_.clear();
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Slot>> snapshot;
        snapshot.reserve(entries_.size());
        for (auto& e : entries_) snapshot.push_back(e.slot);
        for (auto& s : snapshot) {
            if (s->removed || !s->fn) continue;
            // One faulty handler must not keep the others from running.
            try {
                s->fn(args...);
            } catch (const std::exception& ex) {
                Log::Error("interface listener failed: {}", ex.what());
            } catch (...) {
                Log::Error("interface listener failed with an unknown exception");
            }
        }
    }

private:
    struct Slot {
        Listener fn;
        bool removed = false;
    };
    struct Entry {
        int id;
        std::shared_ptr<Slot> slot;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace sky
