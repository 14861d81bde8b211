#pragma once

// Pieces shared by the tests that drive the running program in its window:
// the first drawing's view, keys typed as a user types them, and the saved
// file read back by ezdxf.
#include "first_view.h"

#include <QMdiArea>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

// What the shell command prints (errors included, so a failure shows in the
// comparison), without its line end.
inline std::string commandPrints(const std::string& command)
{
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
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

// What a Python script given the file as sys.argv[1] prints.
inline std::string ezdxfPrints(const std::string& script, const std::string& path)
{
    return commandPrints(std::string("'") + TARVEX_PYTHON + "' -c \"" + script + "\" '" + path + "'");
}

// For ezdxf: the saved file's model-space lines "x,y-x,y", sorted, then the
// count of its audit's errors.
inline const char* const LinesAndAuditScript =
    "import ezdxf,sys\n"
    "d=ezdxf.readfile(sys.argv[1])\n"
    "print(' '.join(sorted('%g,%g-%g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y) "
    "for e in d.modelspace().query('LINE'))), len(d.audit().errors))\n";

// What Debian's Python prints running the script file with the arguments
// (already quoted).
inline std::string pythonScriptPrints(const std::string& scriptPath, const std::string& arguments)
{
    return commandPrints(std::string("'") + TARVEX_PYTHON + "' '" + scriptPath + "' " + arguments);
}

// What Debian's Python prints running the script's text (written into the
// test's files) on the files given.
inline std::string scriptPrintsOn(AppFixture& run, const std::string& text, std::initializer_list<std::string> files)
{
    const std::string script = run.files.file("script.py");
    std::ofstream(script) << text;
    std::string arguments;
    for (const std::string& file : files)
        arguments += (arguments.empty() ? "'" : " '") + file + "'";
    return pythonScriptPrints(script, arguments);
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

// A click on the close button of a drawing window's tab; waits until the
// area holds one window fewer.
inline void clickTabClose(QMdiArea* area, int index)
{
    auto* tabs = area->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GT(tabs->count(), index);
    QWidget* close = tabs->tabButton(index, QTabBar::RightSide);
    if (!close)
        close = tabs->tabButton(index, QTabBar::LeftSide);
    ASSERT_NE(close, nullptr);
    const qsizetype before = area->subWindowList().size();
    QTest::mouseClick(close, Qt::LeftButton, Qt::NoModifier, close->rect().center());
    ASSERT_TRUE(waitFor([&] { return area->subWindowList().size() == before - 1; }));
}
