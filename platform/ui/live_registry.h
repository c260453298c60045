#pragma once
// Pointers the UI keeps from one frame to the next (the button under a held pointer, a button's
// target graphic) are stored as ids and looked up here, so an object destroyed in between is simply
// gone instead of dangling. Ids are never reused.
#include <cstdint>
#include <unordered_map>

namespace Engine {

template <typename T>
class LiveRegistry {
public:
    uint64_t Add(T* item) {
        const uint64_t id = ++next_;
        items_[id] = item;
        return id;
    }
    void Remove(uint64_t id) { items_.erase(id); }
    T* Find(uint64_t id) const {
        auto it = items_.find(id);
        return it == items_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<uint64_t, T*> items_;
    uint64_t next_ = 0;
};

}  // namespace Engine
