/*
 * Stores id and handle pairs as runs or as plain pairs, and answers lookups by position or id from
 * whichever form is in use. Appending extends the last run, opens a new one or switches to pairs,
 * after which the list stays with pairs. Readers tell the forms apart by whether runs_ is empty.
 * Ids must arrive in ascending order, because indexOf uses binary search.
 */
#include "entity_handle_list.h"

#include <algorithm>

namespace {

// Below this many runs the list keeps them whatever the pairs would cost.
constexpr std::size_t kFewRuns = 16;

} // namespace

void EntityHandleList::emplace_back(std::int32_t id, std::uint32_t handle)
{
    if (!pairs_.empty()) {
        pairs_.emplace_back(id, handle);
        ++size_;
        return;
    }
    if (!runs_.empty()) {
        const Run& last = runs_.back();
        const auto offset = static_cast<std::int64_t>(size_ - last.start);
        // If the last run starts at position 10 with id 100 and handle 50, the pair at position 13
        // extends it only as 103 and 53. The sums are 64-bit, so they cannot wrap round to a false
        // match.
        if (static_cast<std::int64_t>(id) == last.firstId + offset &&
            static_cast<std::uint64_t>(handle) == last.firstHandle + static_cast<std::uint64_t>(offset)) {
            ++size_;
            return;
        }
    }
    runs_.push_back({static_cast<std::uint32_t>(size_), id, handle});
    ++size_;
    // At 12 bytes a run and 8 a pair, 17 runs holding 25 pairs cost 204 bytes against 200, so the
    // list switches.
    if (runs_.size() > kFewRuns && runs_.size() * sizeof(Run) > size_ * sizeof(value_type))
        keepPairs();
}

void EntityHandleList::keepPairs()
{
    std::vector<value_type> pairs;
    pairs.reserve(size_);
    for (const value_type pair : *this)
        pairs.push_back(pair);
    pairs_ = std::move(pairs);
    runs_ = {};
}

std::size_t EntityHandleList::runOf(std::size_t index) const
{
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](std::size_t i, const Run& run) { return i < run.start; });
    // The first run starts at position 0, so the search ends past at least one run and the
    // subtraction cannot go below zero.
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

std::size_t EntityHandleList::runEnd(std::size_t run) const
{
    return run + 1 < runs_.size() ? runs_[run + 1].start : size_;
}

EntityHandleList::value_type EntityHandleList::operator[](std::size_t index) const
{
    if (runs_.empty())
        return pairs_[index];
    const Run& run = runs_[runOf(index)];
    const auto offset = static_cast<std::uint32_t>(index - run.start);
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(run.firstId) + offset), run.firstHandle + offset};
}

std::size_t EntityHandleList::indexOf(std::int32_t id) const
{
    if (runs_.empty()) {
        const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id,
                                         [](const value_type& pair, std::int32_t v) { return pair.first < v; });
        return it != pairs_.end() && it->first == id ? static_cast<std::size_t>(it - pairs_.begin()) : size_;
    }
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), id,
                                        [](std::int32_t v, const Run& run) { return v < run.firstId; });
    if (after == runs_.begin())
        return size_;
    const auto run = static_cast<std::size_t>(after - runs_.begin()) - 1;
    const auto offset = static_cast<std::int64_t>(id) - runs_[run].firstId;
    const std::size_t index = runs_[run].start + static_cast<std::size_t>(offset);
    // In a run at positions 4 to 6 starting with id 20, id 22 gives 6, but 23 gives 7, the run's
    // end, and counts as absent.
    return index < runEnd(run) ? index : size_;
}

EntityHandleList::value_type EntityHandleList::const_iterator::operator*() const
{
    if (list_->runs_.empty())
        return list_->pairs_[index_];
    const Run& run = list_->runs_[run_];
    const auto offset = static_cast<std::uint32_t>(index_ - run.start);
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(run.firstId) + offset), run.firstHandle + offset};
}

EntityHandleList::const_iterator& EntityHandleList::const_iterator::operator++()
{
    ++index_;
    // Past the last pair run_ stays on the last run; comparison looks at index_ alone, so the
    // iterator still equals end().
    if (!list_->runs_.empty() && index_ >= list_->runEnd(run_) && run_ + 1 < list_->runs_.size())
        ++run_;
    return *this;
}
