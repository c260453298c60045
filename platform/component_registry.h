#pragma once
// The runtime's lists of live components (all of them, and those it draws, hits or plays), in the
// order they were added. Removing an entry takes constant time: it leaves a hole, and Compact
// closes every hole in one pass at the end of the destruction phase, so tearing down a scene of
// N objects costs N rather than N². Each entry keeps its own position (its slot) so Remove never
// searches.
#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

namespace Engine {

inline constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

// The entries in order, skipping holes: hooks that run during the destruction phase may walk a
// registry before it is compacted.
template <typename T>
class ComponentRegistryView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T* const&;

        iterator() = default;
        iterator(T* const* at, T* const* end) : at_(at), end_(end) { Skip(); }
        reference operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        void Skip() {
            while (at_ != end_ && *at_ == nullptr) ++at_;
        }
        T* const* at_ = nullptr;
        T* const* end_ = nullptr;
    };

    explicit ComponentRegistryView(const std::vector<T*>& items) : items_(&items) {}
    iterator begin() const { return {items_->data(), items_->data() + items_->size()}; }
    iterator end() const { return {items_->data() + items_->size(), items_->data() + items_->size()}; }
    bool empty() const { return begin() == end(); }

private:
    const std::vector<T*>* items_;
};

template <typename T>
class ComponentRegistry {
public:
    void Add(T* item, std::size_t& slot) {
        slot = items_.size();
        items_.push_back(item);
    }
    void Remove(const T* item, std::size_t& slot) {
        if (slot < items_.size() && items_[slot] == item) {
            items_[slot] = nullptr;
            holes_ = true;
        }
        slot = kNoSlot;
    }
    // `slotOf(entry)` is the slot an entry keeps; it is updated for every entry that moves.
    template <typename SlotOf>
    void Compact(SlotOf slotOf) {
        if (!holes_) return;
        std::size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            slotOf(item) = kept;
            items_[kept++] = item;
        }
        items_.resize(kept);
        holes_ = false;
    }
    void Clear() {
        items_.clear();
        holes_ = false;
    }

    ComponentRegistryView<T> View() const { return ComponentRegistryView<T>(items_); }
    // With holes (null) until the next Compact; the runtime's own index loops skip them.
    const std::vector<T*>& Entries() const { return items_; }

private:
    std::vector<T*> items_;
    bool holes_ = false;
};

}  // namespace Engine
