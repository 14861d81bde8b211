/*
 * Builds preview pictures for the support folder's hatch patterns and checks that the hatch dialog
 * shows the same picture. The build advances on a timer owned by a local object, so the test must
 * keep events running until that timer is gone before it reads any picture. Sizes, dark pixels and
 * the dialog's swatch are then checked for the pattern at index 1.
 */
#include "../app_fixture.h"
#include "drawing_view_widget.h"
#include "hatch_dialogs.h"
#include "main_frame.h"
#include "pattern_preview_timer.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

template <typename Condition>
bool waitFor(Condition condition, int ms = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Counts pixels with a grey value under 128, which tells a drawn picture from a blank light one.
int darkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

TEST(PatternPreviewsOnScreen, SupportPatternsGetPicturesThatTheHatchDialogShows)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    QObject owner;
    startPatternPreviews(owner, QStringLiteral(TARVEX_SOURCE_SUPPORT_DIR));
    // The timer must exist first; otherwise the wait below would succeed at once without any
    // build.
    ASSERT_NE(owner.findChild<QTimer*>("patternPreviewTimer"), nullptr);
    ASSERT_TRUE(waitFor([&] { return owner.findChild<QTimer*>("patternPreviewTimer") == nullptr; }));
    const PatternPreviewBuilder& previews = patternPreviews();
    ASSERT_GT(previews.previewPatterns().size(), 2u);
    EXPECT_EQ(previews.strip(1).size(), QSize(140, 30));
    EXPECT_EQ(previews.tile(1).size(), QSize(70, 70));
    EXPECT_GT(darkPixels(previews.tile(1)), 20);

    // The hatch dialog shows the second pattern's strip as its swatch.
    CInsertHatchDlg dialog(&previews.previewPatterns(), previews);
    EXPECT_EQ(dialog.patternList()->currentIndex(), 1);
    // Both sides are brought to one format, because images of different formats compare unequal
    // even when their colours match.
    EXPECT_EQ(dialog.swatch()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              previews.strip(1).convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(darkPixels(dialog.swatch()->pixmap().toImage()), 20);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

} // namespace
