// A step of a long print or plot paints what waits: a repaint asked for
// while the step's events run is painted in that same step.
#include "dialog_fixture.h"
#include "output_job_dialog.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts its paints.
class CountedPaints : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class OutputJobStep : public DialogTest {};

TEST_F(OutputJobStep, ARepaintAskedForWhileTheStepRunsIsPaintedInThatStep)
{
    CountedPaints window;
    window.resize(200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    OutputJobDialog job(&window, QStringLiteral("Printing"));
    // As the window's own timers and the drawing's repaint requests do.
    QTimer::singleShot(0, &window, [&window] { window.update(); });
    const int before = window.paints;
    EXPECT_TRUE(job.advance(1, 10));
    EXPECT_GT(window.paints, before);
}

} // namespace
