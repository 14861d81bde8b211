// A drawing with a text of millions of characters opens without keeping the
// program busy for seconds after: the pointer resting on the text and keys
// typed meanwhile are carried out at once, in order, and saved.
#include "../app_fixture.h"
#include "ctrl_s_save.h"
#include "document.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "panes_command_window.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "wait_for.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// Keys queued as a window system queues a user's typing while the program
// is busy: each goes, when its turn comes, to the widget that has the
// keyboard then.
class QueuedTyping : public QObject {
public:
    void type(const QString& text)
    {
        for (const QChar c : text) {
            const auto key = static_cast<Qt::Key>(c == QLatin1Char('\r') ? int(Qt::Key_Return) : c.toUpper().unicode());
            const QString typed = c == QLatin1Char('\r') ? QString() : QString(c);
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, typed));
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, typed));
        }
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::event(event);
        if (QWidget* focus = QApplication::focusWidget()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(focus, &copy);
        }
        return true;
    }
};

TEST(LongTextOpen, ThePointerOnTheTextAndTheKeysTypedAreServedAtOnce)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("long text.dxf");
    std::ofstream(path) << emptyDxfWith("  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n2.5\n  1\n" +
                                        std::string(10'000'000, 'A') + "\n");
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);

    // The pointer comes to rest on the text: the view looks for what is under it.
    MouseOnScreen screen(frame, widget, first.view);
    QPoint onText = screen.pixelOf(3'000'000.0, 1.0);
    onText.setX(std::clamp(onText.x(), 10, widget->width() - 10));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(screen.moveTo(onText));
    // The pointer rests: the view looks once for what lies under it.
    QTest::qWait(400);
    QueuedTyping typing;
    typing.type(QStringLiteral("LINE\r0,0\r10,10\r\r"));
    ASSERT_TRUE(waitFor([&] { return lineTexts(*first.child) == std::vector<std::string>{"0,0-10,10"}; }, 10000))
        << "the typed LINE was not carried out in " << clock.elapsed() << " ms"
        << QString::fromStdWString(frame->commandDialog->model().history).toStdString();
    EXPECT_LT(clock.elapsed(), 5000);

    CTarvexDoc* document = first.child->document();
    saveWithCtrlS(run, frame, first.widget, document);
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints("import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1])\n"
                          "print(len(d.modelspace().query('TEXT')[0].dxf.text), len(d.modelspace().query('LINE')), "
                          "len(d.audit().errors))\n",
                          path),
              "10000000 1 0");
}

} // namespace
