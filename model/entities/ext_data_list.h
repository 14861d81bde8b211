#pragma once

#include "object_ext_data.h"

#include <cstddef>
#include <memory>
#include <vector>

// What few entities of a large drawing hold: the extended data modules
// attached and the entity's own linetype scale, behind one pointer that
// stays null while there are no items and the scale is 1. Copies are deep
// and take both; assigning items leaves the scale.
class ExtDataList {
public:
    using Items = std::vector<ObjectExtData>;

    ExtDataList() noexcept = default;
    ExtDataList(const ExtDataList& other) { *this = other; }
    ExtDataList(ExtDataList&&) noexcept = default;
    ExtDataList& operator=(ExtDataList&&) noexcept = default;
    ExtDataList& operator=(const ExtDataList& other)
    {
        if (this == &other)
            return *this;
        if (!other.block_)
            block_.reset();
        else if (block_)
            *block_ = *other.block_;
        else
            block_ = std::make_unique<Block>(*other.block_);
        return *this;
    }
    ExtDataList& operator=(const Items& items)
    {
        if (!items.empty())
            grown().items = items;
        else if (block_)
            clear();
        return *this;
    }

    // The items as a vector (an empty one while there are none).
    const Items& items() const { return block_ ? block_->items : none(); }
    operator const Items&() const { return items(); }

    bool empty() const { return !block_ || block_->items.empty(); }
    std::size_t size() const { return block_ ? block_->items.size() : 0; }
    void clear()
    {
        if (!block_)
            return;
        block_->items.clear();
        releaseUnused();
    }

    void push_back(const ObjectExtData& item) { grown().items.push_back(item); }
    void push_back(ObjectExtData&& item) { grown().items.push_back(std::move(item)); }

    ObjectExtData& operator[](std::size_t i) { return block_->items[i]; }
    const ObjectExtData& operator[](std::size_t i) const { return block_->items[i]; }
    ObjectExtData& front() { return block_->items.front(); }
    const ObjectExtData& front() const { return block_->items.front(); }
    ObjectExtData& back() { return block_->items.back(); }
    const ObjectExtData& back() const { return block_->items.back(); }

    ObjectExtData* begin() { return block_ ? block_->items.data() : nullptr; }
    ObjectExtData* end() { return block_ ? block_->items.data() + block_->items.size() : nullptr; }
    const ObjectExtData* begin() const { return block_ ? block_->items.data() : nullptr; }
    const ObjectExtData* end() const { return block_ ? block_->items.data() + block_->items.size() : nullptr; }

    // The entity's own linetype scale (mmObject::lineTypeScale).
    double lineTypeScale() const { return block_ ? block_->lineTypeScale : 1.0; }
    void setLineTypeScale(double scale)
    {
        if (block_)
            block_->lineTypeScale = scale;
        else if (scale != 1.0)
            grown().lineTypeScale = scale;
        releaseUnused();
    }

private:
    struct Block {
        Items items;
        double lineTypeScale = 1.0;
    };

    static const Items& none()
    {
        static const Items empty;
        return empty;
    }
    Block& grown()
    {
        if (!block_)
            block_ = std::make_unique<Block>();
        return *block_;
    }
    void releaseUnused()
    {
        if (block_ && block_->items.empty() && block_->lineTypeScale == 1.0)
            block_.reset();
    }

    std::unique_ptr<Block> block_;
};
