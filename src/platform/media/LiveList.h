#pragma once
// The live components of one media type, for the media systems that visit them
// each frame or step. Components add themselves when built and leave when
// destroyed; removal swaps the last entry in, so both are O(1).
#include <vector>

namespace eng {

template <class T>
class LiveList {
  public:
    void Add(T* item) {
        item->liveIndex = long(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        const long i = item->liveIndex;
        if (i < 0 || i >= long(items_.size()) || items_[size_t(i)] != item) return;
        T* last = items_.back();
        items_[size_t(i)] = last;
        last->liveIndex = i;
        items_.pop_back();
        item->liveIndex = -1;
    }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }

  private:
    std::vector<T*> items_;
};

}  // namespace eng
