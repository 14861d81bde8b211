#pragma once

#include "object_ext_data.h"

#include <cstddef>
#include <memory>
#include <vector>

// The extended data of one entity: one pointer while empty, as nearly every
// entity of a large drawing is. Copies are deep.
class ExtDataList {
public:
    using Items = std::vector<ObjectExtData>;

    ExtDataList() noexcept = default;
    ExtDataList(const ExtDataList& other) { *this = other; }
    ExtDataList(ExtDataList&&) noexcept = default;
    ExtDataList& operator=(ExtDataList&&) noexcept = default;
    ExtDataList& operator=(const ExtDataList& other)
    {
        if (this != &other)
            *this = other.items();
        return *this;
    }
    ExtDataList& operator=(const Items& items)
    {
        if (items.empty())
            items_.reset();
        else if (items_)
            *items_ = items;
        else
            items_ = std::make_unique<Items>(items);
        return *this;
    }

    // The items as a vector (an empty one while there are none).
    const Items& items() const { return items_ ? *items_ : none(); }
    operator const Items&() const { return items(); }

    bool empty() const { return !items_ || items_->empty(); }
    std::size_t size() const { return items_ ? items_->size() : 0; }
    void clear() { items_.reset(); }

    void push_back(const ObjectExtData& item) { grown().push_back(item); }
    void push_back(ObjectExtData&& item) { grown().push_back(std::move(item)); }

    ObjectExtData& operator[](std::size_t i) { return (*items_)[i]; }
    const ObjectExtData& operator[](std::size_t i) const { return (*items_)[i]; }
    ObjectExtData& front() { return items_->front(); }
    const ObjectExtData& front() const { return items_->front(); }
    ObjectExtData& back() { return items_->back(); }
    const ObjectExtData& back() const { return items_->back(); }

    ObjectExtData* begin() { return items_ ? items_->data() : nullptr; }
    ObjectExtData* end() { return items_ ? items_->data() + items_->size() : nullptr; }
    const ObjectExtData* begin() const { return items_ ? items_->data() : nullptr; }
    const ObjectExtData* end() const { return items_ ? items_->data() + items_->size() : nullptr; }

private:
    static const Items& none()
    {
        static const Items empty;
        return empty;
    }
    Items& grown()
    {
        if (!items_)
            items_ = std::make_unique<Items>();
        return *items_;
    }

    std::unique_ptr<Items> items_;
};
