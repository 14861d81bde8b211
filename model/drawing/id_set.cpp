/*
 * Ids are split between a bitmap and an ordered set, and the iterator joins both into one
 * ascending walk: negative ids from the set, then the bitmap, then the set's remaining ids.
 * Inserting may widen the bitmap, which pulls the set's newly covered ids into it, so an id is
 * held in one place only. Erasing clears a bit but leaves the bitmap's length alone.
 */
#include "id_set.h"

#include <algorithm>
#include <bit>

namespace {
// Ids up to this far beyond twice the ids held still go into the bitmap, as
// in the id index: a drawing's counter leaves few gaps.
constexpr std::size_t kBitmapSlack = 65536;

uint64_t bitOf(int32_t id)
{
    return uint64_t{1} << (static_cast<uint32_t>(id) % 64);
}
} // namespace

IdSet::const_iterator& IdSet::const_iterator::operator++()
{
    if (bit_ >= 0) {
        bit_ = set_->nextBit(bit_ + 1);
        // With no sparse id left this is the set's end, which makes the iterator equal to end().
        if (bit_ < 0)
            sparse_ = set_->sparse_.lower_bound(0);
        return *this;
    }
    const bool wasNegative = *sparse_ < 0;
    ++sparse_;
    // Only the step off the last negative id enters the bitmap; doing so from a later sparse id
    // would restart the walk there.
    if (wasNegative && (sparse_ == set_->sparse_.end() || *sparse_ >= 0))
        *this = set_->afterNegatives();
    return *this;
}

int64_t IdSet::nextBit(int64_t bit) const
{
    auto word = static_cast<std::size_t>(bit / 64);
    if (word >= words_.size())
        return -1;
    // The mask drops ids below the start: for bit 70, word 1 loses its bits 0 to 5.
    uint64_t bits = words_[word] & (~uint64_t{0} << (bit % 64));
    while (bits == 0) {
        if (++word == words_.size())
            return -1;
        bits = words_[word];
    }
    return static_cast<int64_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

bool IdSet::fitsBitmap(int32_t id) const
{
    return id >= 0 && (inBitmap(id) || static_cast<std::size_t>(id) < 2 * size_ + kBitmapSlack);
}

void IdSet::growBitmap(int32_t id)
{
    const std::size_t oldEnd = words_.size() * 64;
    words_.resize(static_cast<std::size_t>(id) / 64 + 1, 0);
    // Sparse ids the bitmap now covers move into it.
    auto first = sparse_.lower_bound(static_cast<int32_t>(oldEnd));
    // The bitmap grows by whole words, so id 70 makes it cover 0 to 127 and sparse ids above 70
    // may have to move too.
    auto last = first;
    for (; last != sparse_.end() && inBitmap(*last); ++last)
        words_[static_cast<std::size_t>(*last) / 64] |= bitOf(*last);
    sparse_.erase(first, last);
}

bool IdSet::insert(int32_t id)
{
    // Growing comes before the duplicate test: a sparse id that fits by now is moved first, and
    // its bit then reports it as held.
    if (!inBitmap(id) && fitsBitmap(id))
        growBitmap(id);
    if (inBitmap(id)) {
        uint64_t& word = words_[static_cast<std::size_t>(id) / 64];
        if (word & bitOf(id))
            return false;
        word |= bitOf(id);
    } else if (!sparse_.insert(id).second) {
        return false;
    }
    ++size_;
    return true;
}

bool IdSet::erase(int32_t id)
{
    if (inBitmap(id)) {
        uint64_t& word = words_[static_cast<std::size_t>(id) / 64];
        if (!(word & bitOf(id)))
            return false;
        word &= ~bitOf(id);
    } else if (sparse_.erase(id) == 0) {
        return false;
    }
    --size_;
    return true;
}

bool IdSet::contains(int32_t id) const
{
    if (inBitmap(id))
        return (words_[static_cast<std::size_t>(id) / 64] & bitOf(id)) != 0;
    return sparse_.count(id) != 0;
}

void IdSet::clear()
{
    words_.clear();
    words_.shrink_to_fit();
    sparse_.clear();
    size_ = 0;
}

IdSet::const_iterator IdSet::afterNegatives() const
{
    const int64_t bit = nextBit(0);
    if (bit >= 0)
        return {this, sparse_.end(), bit};
    return {this, sparse_.lower_bound(0), -1};
}

IdSet::const_iterator IdSet::begin() const
{
    if (!sparse_.empty() && *sparse_.begin() < 0)
        return {this, sparse_.begin(), -1};
    return afterNegatives();
}

IdSet::const_iterator IdSet::lowerBound(int32_t id) const
{
    if (id < 0) {
        auto it = sparse_.lower_bound(id);
        if (it != sparse_.end() && *it < 0)
            return {this, it, -1};
        return afterNegatives();
    }
    const int64_t bit = nextBit(id);
    if (bit >= 0)
        return {this, sparse_.end(), bit};
    return {this, sparse_.lower_bound(id), -1};
}

bool IdSet::operator==(const IdSet& other) const
{
    if (size_ != other.size_)
        return false;
    // The same ids may be split differently in the two sets, so the walks are compared, not the
    // storage. Equal sizes keep b from running past its end.
    for (auto a = begin(), b = other.begin(); a != end(); ++a, ++b)
        if (*a != *b)
            return false;
    return true;
}

bool IdSet::operator==(const std::set<int32_t>& other) const
{
    return size_ == other.size() && std::equal(begin(), end(), other.begin());
}
