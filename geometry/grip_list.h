#pragma once

#include "point.h"

#include <cstddef>
#include <cstdint>

// The points of a grip list, held in a process-wide store of point vectors
// and named by a 32-bit slot, so that an entity without grips (a line nobody
// selects, of a million in the drawing) spends four bytes on them. Slot 0 is
// no storage. The interface is the part of a vector the grip code uses.
class GripPoints {
public:
    using iterator = mmPoint*;
    using const_iterator = const mmPoint*;

    GripPoints() noexcept = default;
    GripPoints(const GripPoints& other);
    GripPoints(GripPoints&& other) noexcept : slot_(other.slot_) { other.slot_ = 0; }
    ~GripPoints() { release(); }
    GripPoints& operator=(const GripPoints& other);
    GripPoints& operator=(GripPoints&& other) noexcept;
    // Takes the vector's points; an empty vector with no capacity frees the
    // storage.
    GripPoints& operator=(const mmPointVector& points);
    GripPoints& operator=(mmPointVector&& points);

    std::size_t size() const { return slot_ ? held().size() : 0; }
    std::size_t capacity() const { return slot_ ? held().capacity() : 0; }
    bool empty() const { return size() == 0; }
    mmPoint* data() { return slot_ ? held().data() : nullptr; }
    const mmPoint* data() const { return slot_ ? held().data() : nullptr; }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }
    mmPoint& operator[](std::size_t i) { return held()[i]; }
    const mmPoint& operator[](std::size_t i) const { return held()[i]; }

    void assign(const mmPoint* first, const mmPoint* last);
    void reserve(std::size_t n);
    void resize(std::size_t n);
    void push_back(const mmPoint& p) { storage().push_back(p); }
    iterator insert(const_iterator pos, const mmPoint& p);
    iterator erase(const_iterator first, const_iterator last);
    void clear();

private:
    mmPointVector& held() const;
    mmPointVector& storage(); // the slot's vector, taken when there is none
    void release() noexcept;

    std::uint32_t slot_ = 0;
};

// The grip list every entity keeps: a count and the points, as in a point
// list, in 8 bytes with 4-byte alignment. Indexes are not checked.
class GripList {
public:
    int count = 0;
    GripPoints points;

    GripList() = default;
    GripList(const GripList& other) = default;
    GripList(GripList&& other) noexcept = default;
    GripList& operator=(const GripList& other) = default;
    GripList& operator=(GripList&& other) noexcept = default;
    // The list's points and count; an empty list frees the storage.
    GripList& operator=(const mmPointList& list);

    void append(const mmPoint& p);
    void insertAt(const mmPoint& p, int i);
    void removeAt(int i, int n);
    void truncate(int n);

    mmPoint& operator[](int i) { return points[static_cast<std::size_t>(i)]; }
    const mmPoint& operator[](int i) const { return points[static_cast<std::size_t>(i)]; }
};
