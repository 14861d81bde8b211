#include "../app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "settings_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// No entities; layer "0" only.
const char* const EmptyDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";

template <typename Condition>
bool waitFor(Condition condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The LINEs of model space as ezdxf reads them, sorted, one
// "x1,y1-x2,y2;" each (ends in drawing order), then the audit's error count.
std::string linesByEzdxf(const std::string& path)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "f=lambda v:'%g,%g'%(round(v.x,6),round(v.y,6))\n"
        "print(''.join(sorted(f(e.dxf.start)+'-'+f(e.dxf.end)+';' for e in d.modelspace().query('LINE'))),"
        "len(d.audit().errors))\n";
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

class EditKeys {
public:
    EditKeys(CMainFrame* frame, QWidget* viewWidget) : frame_(frame), viewWidget_(viewWidget) {}

    // Types a line into the view as a user does and ends it with Enter.
    void enter(const QString& text)
    {
        viewWidget_->setFocus(Qt::OtherFocusReason);
        for (QChar c : text) {
            QWidget* target = frame_->focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, c.toLatin1());
            QCoreApplication::processEvents();
        }
        press(Qt::Key_Return);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = frame_->focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    void selectAll()
    {
        viewWidget_->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_A, Qt::ControlModifier);
    }

private:
    CMainFrame* frame_;
    QWidget* viewWidget_;
};

TEST(EditKeysOnScreen, MoveUndoRedoCopyPasteAreSaved)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("edited.dxf");
    std::ofstream(path) << EmptyDxf;
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(child, nullptr);
    CMyView* view = child->views[0];
    ASSERT_TRUE(waitFor([&] { return renderState().viewsActivated && view->glReady; }));
    QWidget* viewWidget = child->widgetOfView(view);
    ASSERT_NE(viewWidget, nullptr);
    viewWidget->activateWindow();
    viewWidget->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return frame->focusWidget() == viewWidget; }));

    EditKeys keys(frame, viewWidget);
    for (const char* line : {"LINE", "0,0", "10,0", "", "LINE", "0,5", "10,5", ""})
        keys.enter(QString::fromLatin1(line));
    // The rubber-band lines stay in the list, marked erased.
    const auto live = [&] {
        std::size_t n = 0;
        for (const auto& entity : child->drawing.model.entities)
            n += entity->erased ? 0 : 1;
        return n;
    };
    // The smallest start x of the lines drawn.
    const auto leftmost = [&] {
        double x = 1e9;
        for (const auto& entity : child->drawing.model.entities)
            if (!entity->erased)
                x = std::min(x, entity->vertices[0].x);
        return x;
    };
    ASSERT_EQ(live(), 2u);
    keys.selectAll();
    for (const char* line : {"MOVE", "0,0", "10,5"})
        keys.enter(QString::fromLatin1(line));
    EXPECT_EQ(leftmost(), 10.0);
    keys.enter(QStringLiteral("UNDO"));
    EXPECT_EQ(leftmost(), 0.0);
    keys.enter(QStringLiteral("REDO"));
    EXPECT_EQ(leftmost(), 10.0);
    keys.selectAll();
    for (const char* line : {"COPY", "0,0", "PASTE", "0,20"})
        keys.enter(QString::fromLatin1(line));
    EXPECT_EQ(view->commandId, 0);
    EXPECT_EQ(live(), 4u);

    // The save shortcut belongs to the active window; other tests' windows
    // on the same display may take the activation, so Ctrl+S is pressed
    // again until the drawing is saved.
    ASSERT_TRUE(waitFor(
        [&] {
            frame->activateWindow();
            if (QTest::qWaitForWindowActive(frame, 1000)) {
                viewWidget->setFocus(Qt::OtherFocusReason);
                keys.press(Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(100);
            }
            return !child->document()->isModified();
        },
        30000));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(linesByEzdxf(path), "10,10-20,10;10,25-20,25;10,30-20,30;10,5-20,5; 0")
        << QString::fromStdWString(frame->commandDialog->model().history).toStdString();
}

} // namespace
