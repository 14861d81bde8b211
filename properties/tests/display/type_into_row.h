#pragma once
// A value typed into the pane's grid as a user types it.
#include "grid_row.h"
#include "property_grid.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

// The pane's value cell of the row, clicked, its editor filled with text
// and Enter pressed, as a user types a value.
inline void typeIntoRow(PropertyGrid& grid, const std::wstring& name, const char* text)
{
    ASSERT_TRUE(waitFor([&] {
        const PropertyGridItem* item = row(grid.model(), name);
        return item && item->valueRect.bottom > item->valueRect.top;
    }));
    const PropertyGridItem* item = row(grid.model(), name);
    ASSERT_TRUE(item->editable);
    const QPoint cell((item->valueRect.left + item->valueRect.right) / 2,
                      (item->valueRect.top + item->valueRect.bottom) / 2);
    // A double click, as the user tried: press, release, the second press.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(grid.openEditor() ? static_cast<QWidget*>(grid.openEditor()) : &grid, Qt::LeftButton,
                       Qt::NoModifier, grid.openEditor() ? grid.openEditor()->rect().center() : cell);
    QCoreApplication::processEvents();
    ASSERT_NE(grid.openEditor(), nullptr) << "a double click on the value opens no editor";
    grid.openEditor()->selectAll();
    QTest::keyClicks(grid.openEditor(), text);
    QTest::keyClick(grid.openEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
}
