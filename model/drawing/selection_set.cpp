#include "selection_set.h"

void SelectionSet::refreshPalette() const
{
    if (palette_)
        palette_->refreshValues();
}

void SelectionSet::add(int32_t id, bool refresh)
{
    ids_.insert(id);
    if (refresh)
        refreshPalette();
}

void SelectionSet::remove(int32_t id, bool refresh)
{
    // Erasing the id the walk reads next restarts the walk, as any change
    // but the removal of the id returned last does.
    if (ids_.erase(id) && !cursorAtEnd_ && id == cursorId_) {
        cursorAtEnd_ = true;
        cursorIndex_ = 0;
    }
    if (refresh)
        refreshPalette();
}

void SelectionSet::clear()
{
    ids_.clear();
    cursorAtEnd_ = true;
    cursorIndex_ = 0;
    highlighted_ = true;
    refreshPalette();
}

void SelectionSet::copyTo(SelectionSet& destination) const
{
    if (&destination == this)
        return;
    destination.clear();
    // The ids are copied whole (no search per id); the palette hears one
    // refresh per id as before.
    destination.ids_ = ids_;
    destination.cursorAtEnd_ = true;
    destination.cursorIndex_ = 0;
    if (destination.palette_) {
        for (std::size_t i = 0; i < ids_.size(); ++i)
            destination.refreshPalette();
    }
}

int32_t SelectionSet::getAt(int32_t n)
{
    if (n < 0)
        return -1;
    IdSet::const_iterator cursor = ids_.end();
    if (n == 0) {
        cursor = ids_.begin();
        cursorIndex_ = 0;
    } else if (n < cursorIndex_) {
        return lastId_;
    } else {
        // After a restart the cursor sits at the end with index 0.
        if (cursorIndex_ == 0)
            cursor = ids_.begin();
        else if (!cursorAtEnd_)
            cursor = ids_.lowerBound(cursorId_);
        while (cursorIndex_ < n && cursor != ids_.end()) {
            ++cursor;
            ++cursorIndex_;
        }
    }
    if (cursor == ids_.end()) {
        cursorAtEnd_ = true;
        return -1;
    }
    lastId_ = *cursor;
    ++cursor;
    cursorAtEnd_ = cursor == ids_.end();
    if (!cursorAtEnd_)
        cursorId_ = *cursor;
    cursorIndex_ = n + 1;
    return lastId_;
}
