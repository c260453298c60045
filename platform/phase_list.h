#pragma once
// The components one phase of the frame visits (those to start, those with an Update, those with a
// LateUpdate), in creation order. A component is on a list only while it is active and enabled,
// so the hidden rows of a long list, a pool of idle pieces or a closed panel cost nothing there.
//
// A pass visits them in creation order up to the newest component at its start, as a pass over
// every component would: one enabled during the pass is visited in the same pass when its place is
// still ahead, one enabled behind the pass waits for the next frame, and one made during the pass
// waits too. Joining and leaving take a binary search, no allocation once the lists have grown.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Engine {

class Component;

class PhaseList {
public:
    struct Entry {
        uint64_t seq;  // the component's creation order
        Component* c;  // null: it left
    };

    void Add(Component* c, uint64_t seq) {
        // One that left and comes back takes its old place (so no component is on a list twice).
        if (Entry* e = Find(main_, seq)) {
            e->c = c;
            return;
        }
        if (Entry* e = Find(joined_, seq)) {
            e->c = c;
            return;
        }
        // Components mostly join newest last: at the end of the sorted list, without shifting.
        if (main_.empty() || main_.back().seq < seq) {
            if (!running_) {
                main_.push_back({seq, c});
                return;
            }
        }
        auto at = std::upper_bound(joined_.begin(), joined_.end(), seq, BySeq());
        joined_.insert(at, {seq, c});
    }

    void Remove(uint64_t seq) {
        if (Entry* e = Find(main_, seq); e && e->c) {
            e->c = nullptr;
            holes_ = true;
        } else if (Entry* j = Find(joined_, seq)) {
            j->c = nullptr;
        }
    }

    // Visits every entry with seq <= last, in order, including those that join during the pass.
    template <typename Visit>
    void Run(uint64_t last, Visit&& visit) {
        running_ = true;
        uint64_t at = 0;
        size_t i = 0;
        for (;;) {
            while (i < main_.size() && (!main_[i].c || main_[i].seq <= at)) ++i;
            const Entry* next = i < main_.size() ? &main_[i] : nullptr;
            if (!joined_.empty()) {
                auto j = std::upper_bound(joined_.begin(), joined_.end(), at, BySeq());
                while (j != joined_.end() && !j->c) ++j;
                if (j != joined_.end() && (!next || j->seq < next->seq)) next = &*j;
            }
            if (!next || next->seq > last) break;
            at = next->seq;
            Component* c = next->c;
            visit(c);
        }
        running_ = false;
    }

    // Folds the components that joined into the list and closes the holes of those that left.
    void Settle() {
        if (!holes_ && joined_.empty()) return;
        const auto left = [](const Entry& e) { return !e.c; };
        std::erase_if(main_, left);
        if (!joined_.empty()) {
            std::erase_if(joined_, left);
            // Merged through a kept list rather than in place, which would ask for a buffer.
            merged_.clear();
            std::merge(main_.begin(), main_.end(), joined_.begin(), joined_.end(), std::back_inserter(merged_),
                       BySeq());
            main_.swap(merged_);
            joined_.clear();
        }
        holes_ = false;
    }

    void Clear() {
        main_.clear();
        joined_.clear();
        merged_.clear();
        holes_ = false;
    }

    size_t size() const { return main_.size() + joined_.size(); }

private:
    struct BySeq {
        bool operator()(const Entry& a, const Entry& b) const { return a.seq < b.seq; }
        bool operator()(uint64_t a, const Entry& b) const { return a < b.seq; }
        bool operator()(const Entry& a, uint64_t b) const { return a.seq < b; }
    };
    static Entry* Find(std::vector<Entry>& list, uint64_t seq) {
        auto it = std::lower_bound(list.begin(), list.end(), seq, BySeq());
        return it != list.end() && it->seq == seq ? &*it : nullptr;
    }

    std::vector<Entry> main_;
    std::vector<Entry> joined_;  // joined since the last Settle, sorted
    std::vector<Entry> merged_;
    bool holes_ = false;
    bool running_ = false;
};

}  // namespace Engine
