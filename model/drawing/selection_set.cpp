#include "selection_set.h"

void SelectionSet::refreshPalette() const
{
    if (palette_)
        palette_->refreshValues();
}

void SelectionSet::add(int32_t id, bool refresh)
{
    // Select all adds ids in ascending order: the end hint makes each insert
    // constant time.
    ids_.insert(ids_.end(), id);
    if (refresh)
        refreshPalette();
}

void SelectionSet::remove(int32_t id, bool refresh)
{
    auto it = ids_.find(id);
    if (it != ids_.end()) {
        // Erasing the id under the cursor would leave it dangling; restart
        // the walk instead.
        if (it == cursor_) {
            cursor_ = ids_.end();
            cursorIndex_ = 0;
        }
        ids_.erase(it);
    }
    if (refresh)
        refreshPalette();
}

void SelectionSet::clear()
{
    ids_.clear();
    cursor_ = ids_.end();
    cursorIndex_ = 0;
    highlighted_ = true;
    refreshPalette();
}

void SelectionSet::copyTo(SelectionSet& destination) const
{
    if (&destination == this)
        return;
    destination.clear();
    // The tree is copied whole (no search per id); the palette hears one
    // refresh per id as before.
    destination.ids_ = ids_;
    destination.cursor_ = destination.ids_.end();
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
    if (n == 0) {
        cursor_ = ids_.begin();
        cursorIndex_ = 0;
    } else if (n < cursorIndex_) {
        return lastId_;
    } else {
        // After a restart the cursor sits at the end with index 0.
        if (cursorIndex_ == 0)
            cursor_ = ids_.begin();
        while (cursorIndex_ < n && cursor_ != ids_.end()) {
            ++cursor_;
            ++cursorIndex_;
        }
    }
    if (cursor_ == ids_.end())
        return -1;
    lastId_ = *cursor_;
    ++cursor_;
    cursorIndex_ = n + 1;
    return lastId_;
}
