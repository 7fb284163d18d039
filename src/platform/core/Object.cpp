#include "platform/core/Object.h"

namespace eng {

std::vector<uint32_t> Object::generations_;
std::vector<uint32_t> Object::freeSlots_;
size_t Object::liveCount_ = 0;

Object::Object() {
    if (!freeSlots_.empty()) {
        slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot_ = uint32_t(generations_.size());
        generations_.push_back(1);
    }
    generation_ = generations_[slot_];
    ++liveCount_;
}

Object::~Object() {
    ++generations_[slot_];  // every Ref still holding the old generation now reads none
    freeSlots_.push_back(slot_);
    --liveCount_;
}

}  // namespace eng
