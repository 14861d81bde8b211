#pragma once

// Pieces shared by the tests that drive the running program in its window:
// the first drawing's view, keys typed as a user types them, and the saved
// file read back by ezdxf.
#include "wait_for.h"
#include "child_frame.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"

#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// No entities; layer "0" only.
inline const char* const EmptyDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";

// What a Python script given the file as sys.argv[1] prints (errors
// included, so a failure shows in the comparison), without its line end.
inline std::string ezdxfPrints(const std::string& script, const std::string& path)
{
    const std::string command = std::string("'") + TARVEX_PYTHON + "' -c \"" + script + "\" '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// The first drawing's window and view once the view has drawn.
struct FirstView {
    CChildFrame* child = nullptr;
    CMyView* view = nullptr;
    QWidget* widget = nullptr;
};

// Fills shown from the started program's main window; run it under
// ASSERT_NO_FATAL_FAILURE.
inline void waitForFirstView(CMainFrame* frame, FirstView& shown)
{
    shown.child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(shown.child, nullptr);
    shown.view = shown.child->views[0];
    CMyView* view = shown.view;
    ASSERT_TRUE(waitFor([&] { return renderState().viewsActivated && view->glReady; }));
    shown.widget = shown.child->widgetOfView(view);
    ASSERT_NE(shown.widget, nullptr);
}

// Types into whichever widget of the window has the keyboard, as a user
// does. The window's own focus widget is asked, so other windows on the same
// display (tests running beside this one) cannot take the keys.
inline void typeKeys(QWidget* window, const QString& text)
{
    for (QChar c : text) {
        QWidget* target = window->focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

inline void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = window->focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

// Types a line into the view as a user does and ends it with Enter.
inline void enterLine(QWidget* window, QWidget* viewWidget, const QString& text)
{
    viewWidget->setFocus(Qt::OtherFocusReason);
    typeKeys(window, text);
    pressKey(window, Qt::Key_Return);
}
