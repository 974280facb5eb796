// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <vector>

namespace orv {

// A list of subscribers called in the order they were added.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    int AddListener(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->id == id) { handlers_.erase(it); return; }
    }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }
    // A copy is iterated so handlers may add or remove listeners while running.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy) h.fn(args...);
    }
private:
    struct Entry { int id; Handler fn; };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace orv
