#pragma once

#include "id_set.h"

#include <cstdint>

// Whoever shows the selection's properties (the properties palette) and must
// refresh when a set changes.
class SelectionPalette {
public:
    virtual ~SelectionPalette() = default;
    virtual void refreshValues() = 0;
    // The vertex of a polyline the palette shows (from 0); ignored by default.
    virtual void setCurrentVertex(int) {}
};

// The ordered set of selected object ids of one space, with a cursor that
// makes index loops from 0 upwards cheap.
//
// getAt is sequential: index 0 restarts at the smallest id; an index at or
// beyond the cursor walks forward to it; an index below the cursor returns
// the id returned last. Removing the id returned last keeps the cursor, so a
// loop may remove each id right after reading it; after any other change a
// loop restarts at index 0.
class SelectionSet {
public:
    SelectionSet() = default;
    // Views and panes keep pointers to their spaces' sets, so a set is never
    // copied or moved; copyTo copies the ids.
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;

    int32_t count() const { return static_cast<int32_t>(ids_.size()); }
    bool empty() const { return ids_.empty(); }
    bool contains(int32_t id) const { return ids_.contains(id); }
    const IdSet& ids() const { return ids_; }

    // Adds the id unless present; refreshes the palette when asked, present
    // or not.
    void add(int32_t id, bool refresh = true);
    // Removes the id when present; refreshes the palette when asked.
    void remove(int32_t id, bool refresh = true);
    // Removes every id, sets the highlighted flag and refreshes the palette.
    void clear();
    // Empties the destination like clear, then adds every id of this set.
    void copyTo(SelectionSet& destination) const;

    // The id at index n in ascending order (see above); -1 for a negative
    // index or when the walk runs past the last id.
    int32_t getAt(int32_t n);
    int32_t lastId() const { return lastId_; }

    // The renderer draws the set's entities highlighted while this is set;
    // every clear sets it, the block command clears it.
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; }

    SelectionPalette* palette() const { return palette_; }
    void setPalette(SelectionPalette* palette) { palette_ = palette; }

private:
    void refreshPalette() const;

    bool highlighted_ = true;
    int32_t lastId_ = -1;
    IdSet ids_;
    // The id the walk reads next, kept as a value so that no change of the
    // set can leave it dangling; cursorAtEnd_ when the walk ran out.
    int32_t cursorId_ = 0;
    bool cursorAtEnd_ = true;
    int32_t cursorIndex_ = 0;
    SelectionPalette* palette_ = nullptr;
};
