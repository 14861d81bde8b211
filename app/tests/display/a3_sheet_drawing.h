#pragma once
// A metric drawing with an A3 layout, written by ezdxf as another program
// writes one, its tab found by name, and the program started on its sheet.
#include "child_frame.h"
#include "running_program.h"
#include "shown_drawing.h"

#include <QString>
#include <QTabBar>
#include <QTabWidget>

#include <string>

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

// Writes the drawing the ezdxf script makes (printing "written") to path,
// starts the program on it and clicks the layout's tab, as a user opens the
// layout; run it under ASSERT_NO_FATAL_FAILURE.
inline void startOnLayoutTab(AppFixture& run, const std::string& path, const char* script, const QString& layout,
                             CMainFrame*& frame, FirstView& first, CMyView*& sheet)
{
    ASSERT_EQ(ezdxfPrints(script, path), "written");
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    frame = run.app->mainFrame();
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    const int tab = tabNamed(first.child, layout);
    ASSERT_GT(tab, 0);
    ASSERT_FALSE(clickDrawingTab(frame, first.child, tab).isNull());
    sheet = first.child->getViewOfTab(tab);
}

inline void startOnA3Sheet(AppFixture& run, const std::string& path, CMainFrame*& frame, FirstView& first,
                           CMyView*& sheet)
{
    startOnLayoutTab(run, path, A3LayoutScript, QStringLiteral("A3 sheet"), frame, first, sheet);
}
