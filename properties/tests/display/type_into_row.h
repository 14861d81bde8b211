#pragma once
// A value typed into the pane's grid as a user types it.
#include "grid_row.h"
#include "property_grid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

// The pane's value cell of the row, clicked, its editor filled with text
// and Enter pressed, as a user types a value.
inline void typeIntoRow(PropertyGrid& grid, const std::wstring& name, const char* text)
{
    ASSERT_NO_FATAL_FAILURE(openRowEditor(grid, name));
    grid.openEditor()->selectAll();
    QTest::keyClicks(grid.openEditor(), text);
    QTest::keyClick(grid.openEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
}
