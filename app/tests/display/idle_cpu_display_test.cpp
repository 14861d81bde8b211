// The program at rest: an empty drawing shown, the mouse still, nothing
// typed. It must not repaint or poll then, so it takes next to no processor.
#include "shown_drawing.h"

#include <QCursor>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Processor time of this process so far, in seconds, from /proc.
double processorSeconds()
{
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    // The fields after the command name in brackets: utime and stime are
    // the 12th and 13th of them.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i == 12 || i == 13)
            ticks += std::stoll(field);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace

TEST(IdleProgram, AnEmptyDrawingAtRestTakesUnderOnePercentOfACore)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "empty.dxf"));
    // The mouse rests over the drawing; the start's own work (the hatch
    // pattern pictures, then handing freed memory back) is left to finish.
    QCursor::setPos(shown.widget->mapToGlobal(shown.widget->rect().center()));
    ASSERT_TRUE(waitFor([&] { return !shown.frame->findChild<QTimer*>(QStringLiteral("patternPreviewTimer")); },
                        120000));
    QTest::qWait(3000);

    const double before = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop rest;
    QTimer::singleShot(10000, &rest, &QEventLoop::quit);
    rest.exec();
    const double used = processorSeconds() - before;
    EXPECT_LT(used / (clock.elapsed() / 1000.0), 0.01) << used << " s of processor in 10 s";
}
