#pragma once
// The row of the pane's grid that carries a name, or null.
#include "property_grid.h"
#include "property_grid_model.h"
#include "wait_for.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

inline const PropertyGridItem* row(const PropertyGridModel& model, const std::wstring& name)
{
    for (const PropertyGridSection& section : model.sections)
        for (const PropertyGridItem& item : section.items)
            if (item.name == name)
                return &item;
    return nullptr;
}

// The value cell of the named row clicked, then double-clicked as a user
// does, so that its editor opens; run it under ASSERT_NO_FATAL_FAILURE.
inline void openRowEditor(PropertyGrid& grid, const std::wstring& name)
{
    ASSERT_TRUE(waitFor([&] {
        const PropertyGridItem* item = row(grid.model(), name);
        return item && item->valueRect.bottom > item->valueRect.top;
    }));
    const PropertyGridItem* item = row(grid.model(), name);
    ASSERT_TRUE(item->editable);
    const QPoint cell((item->valueRect.left + item->valueRect.right) / 2,
                      (item->valueRect.top + item->valueRect.bottom) / 2);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(grid.openEditor() ? static_cast<QWidget*>(grid.openEditor()) : &grid, Qt::LeftButton,
                       Qt::NoModifier, grid.openEditor() ? grid.openEditor()->rect().center() : cell);
    QCoreApplication::processEvents();
    ASSERT_NE(grid.openEditor(), nullptr) << "a double click on the value opens no editor";
}
