#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

#include <algorithm>

// Before a combo's list opens: the list is made as wide as its widest entry
// (as its delegate draws it), never narrower than the box.
inline void widenListToItems(QComboBox& combo)
{
    QAbstractItemView* list = combo.view();
    list->setTextElideMode(Qt::ElideNone);
    const int scrollBar = combo.count() > combo.maxVisibleItems()
        ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
    list->setMinimumWidth(std::max(combo.width(), list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth()));
}
