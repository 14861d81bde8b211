/*
 * Lookups and writes go through three stores: an implicit run of ids equal to their positions, a
 * flat array and an ordered map. The first entry that breaks the run turns it into array entries
 * through keepInArray; from then on slot finds an id in the array or the map, and growDense moves
 * map entries across as the array reaches them. The run and a filled array never exist together.
 */
#include "id_index.h"

#include <utility>

namespace {
// Ids up to this far beyond twice the entries in use still go into the array:
// a drawing's counter leaves few gaps, erased entities keep their ids.
constexpr std::size_t kDenseSlack = 65536;
} // namespace

bool IdIndex::fitsDense(int32_t id) const
{
    if (id < 0)
        return false;
    const auto u = static_cast<std::size_t>(id);
    // With 10 entries the limit is 2 * 10 + 65536, so id 65555 still goes into the array and 65556
    // into the map.
    return u < dense_.size() || u < 2 * size_ + kDenseSlack;
}

void IdIndex::growDense(int32_t id)
{
    const auto oldSize = dense_.size();
    const auto newSize = static_cast<std::size_t>(id) + 1;
    if (newSize <= oldSize)
        return;
    dense_.resize(newSize, kAbsent);
    // Keep every sparse id at or beyond the array, so the walk stays ascending.
    auto first = sparse_.lower_bound(static_cast<int32_t>(oldSize));
    auto last = sparse_.lower_bound(static_cast<int32_t>(newSize));
    for (auto it = first; it != last; ++it)
        dense_[static_cast<std::size_t>(it->first)] = it->second;
    sparse_.erase(first, last);
}

const int32_t* IdIndex::slot(int32_t id) const
{
    if (id >= 0 && static_cast<std::size_t>(id) < dense_.size()) {
        const int32_t& p = dense_[static_cast<std::size_t>(id)];
        return p == kAbsent ? nullptr : &p;
    }
    auto it = sparse_.find(id);
    return it == sparse_.end() ? nullptr : &it->second;
}

int32_t* IdIndex::slot(int32_t id)
{
    return const_cast<int32_t*>(std::as_const(*this).slot(id));
}

void IdIndex::keepInArray()
{
    if (run_ == 0)
        return;
    dense_.resize(static_cast<std::size_t>(run_));
    for (int32_t id = 0; id < run_; ++id)
        dense_[static_cast<std::size_t>(id)] = id;
    run_ = 0;
}

int32_t IdIndex::find(int32_t id) const
{
    if (inRun(id))
        return id;
    const int32_t* p = slot(id);
    return p ? *p : -1;
}

bool IdIndex::insert(int32_t id, int32_t position)
{
    if (position < 0 || find(id) >= 0)
        return false;
    return assign(id, position);
}

bool IdIndex::assign(int32_t id, int32_t position)
{
    if (position < 0)
        return false;
    if (inRun(id) && position == id)
        return true;
    // The map check keeps an id stored there from being counted a second time when the run reaches
    // it.
    if (id == run_ && position == id && dense_.empty() && sparse_.count(id) == 0) {
        ++run_;
        ++size_;
        return true;
    }
    // With ids 0 to 2 in the run, assign(1, 5) first writes 0, 1, 2 to the array, then overwrites
    // the middle one.
    keepInArray();
    if (int32_t* p = slot(id)) {
        *p = position;
        return true;
    }
    if (fitsDense(id)) {
        growDense(id);
        dense_[static_cast<std::size_t>(id)] = position;
    } else {
        sparse_.emplace(id, position);
    }
    ++size_;
    return true;
}

bool IdIndex::erase(int32_t id)
{
    // A run cannot express a gap.
    if (inRun(id))
        keepInArray();
    if (id >= 0 && static_cast<std::size_t>(id) < dense_.size()) {
        int32_t& p = dense_[static_cast<std::size_t>(id)];
        if (p == kAbsent)
            return false;
        p = kAbsent;
    } else if (sparse_.erase(id) == 0) {
        return false;
    }
    --size_;
    return true;
}

void IdIndex::clear()
{
    run_ = 0;
    dense_.clear();
    dense_.shrink_to_fit();
    sparse_.clear();
    size_ = 0;
}
