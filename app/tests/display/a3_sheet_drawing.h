#pragma once
// A metric drawing with an A3 layout, written by ezdxf as another program
// writes one, and its tab found by name.
#include "child_frame.h"

#include <QString>
#include <QTabBar>
#include <QTabWidget>

// Model space: a circle of radius 300 about (500, 500). Layout "A3 sheet"
// (420 x 297 mm, 10 mm margins) holds one viewport of 380 x 260 mm in the
// middle of the sheet showing 1100 units about the circle's centre. The
// script writes the file named by its argument and prints "written".
inline const char* const A3LayoutScript =
    "import ezdxf, sys\n"
    "doc = ezdxf.new('R2000', setup=True, units=4)\n"
    "doc.header[chr(36) + 'MEASUREMENT'] = 1\n"
    "doc.modelspace().add_circle((500, 500), 300)\n"
    "sheet = doc.layouts.new('A3 sheet')\n"
    "sheet.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')\n"
    "sheet.add_viewport(center=(200, 138.5), size=(380, 260), view_center_point=(500, 500), view_height=1100)\n"
    "doc.saveas(sys.argv[1])\n"
    "print('written')";

// The drawing window's tab of that name; -1 when it has none.
inline int tabNamed(CChildFrame* child, const QString& name)
{
    QTabBar* bar = child->tabView()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == name)
            return i;
    return -1;
}
