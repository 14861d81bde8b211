#pragma once

#include <cstdint>
#include <map>
#include <vector>

// Object id -> list position of one space, walked in ascending id order.
//
// Ids come from a counter that starts at 0, so most live in a flat array
// indexed by id (4 bytes an id instead of a tree node). An id far beyond the
// ids in use, or a negative one, goes to a small ordered map so that a stray
// id cannot make the array huge. Every id in the map is negative or at least
// the array's size, which keeps the walk ascending.
//
// A drawing just read has entity k at position k: while every id from 0 up
// sits at the position equal to it, the index holds no array at all and
// makes one at the first entry that breaks the run.
class IdIndex {
public:
    // The position of the id; -1 when absent.
    int32_t find(int32_t id) const;
    bool contains(int32_t id) const { return find(id) >= 0; }
    // Inserts the pair unless the id is present; true when inserted.
    // Positions are list positions: a negative one is refused.
    bool insert(int32_t id, int32_t position);
    // Sets the id's position, overwriting an entry that is present; false
    // for a negative position.
    bool assign(int32_t id, int32_t position);
    // Removes the id; true when it was present.
    bool erase(int32_t id);
    void clear();
    // Gives back the array's spare capacity.
    void shrinkToFit() { dense_.shrink_to_fit(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Calls f(id, position) for every entry in ascending id order. The
    // non-const form hands the position by reference so that a caller can
    // shift positions in place; they must stay at 0 or more.
    template <class F>
    void forEach(F&& f)
    {
        keepInArray();
        walk(*this, f);
    }
    template <class F>
    void forEach(F&& f) const { walk(*this, f); }

private:
    static constexpr int32_t kAbsent = -1;

    bool inRun(int32_t id) const { return id >= 0 && id < run_; }
    // Moves the run's entries into the array.
    void keepInArray();
    bool fitsDense(int32_t id) const;
    void growDense(int32_t id);
    const int32_t* slot(int32_t id) const;
    int32_t* slot(int32_t id);

    template <class Self, class F>
    static void walk(Self& self, F& f);

    int32_t run_ = 0;            // ids 0..run_-1 sit at their own position; the array is empty then
    std::vector<int32_t> dense_; // position by id, kAbsent where unused
    std::map<int32_t, int32_t> sparse_;
    std::size_t size_ = 0;
};

template <class Self, class F>
void IdIndex::walk(Self& self, F& f)
{
    auto it = self.sparse_.begin();
    for (; it != self.sparse_.end() && it->first < 0; ++it)
        f(it->first, it->second);
    for (int32_t id = 0; id < self.run_; ++id)
        f(id, id);
    for (std::size_t id = 0; id < self.dense_.size(); ++id)
        if (self.dense_[id] != kAbsent)
            f(static_cast<int32_t>(id), self.dense_[id]);
    for (; it != self.sparse_.end(); ++it)
        f(it->first, it->second);
}
