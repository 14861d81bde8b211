/*
 * Checks the style's colours by rendering into images and reading pixels back. One test applies
 * the style to the whole application and grabs a line edit; the others call the drawing methods
 * directly on a QImage. Expected values are exact colours, so the samples must avoid blended glyph
 * edges.
 */
#include "dialog_fixture.h"
#include "visual_style.h"

#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStyle>
#include <QTest>

namespace {

class VisualStyle : public DialogTest {
protected:
    // The colours of a rendered line edit holding thick text.
    static QSet<QRgb> editColours(QLineEdit& edit)
    {
        // Strokes this thick leave pixels fully covered by text, which carry the exact text colour
        // instead of an antialiased blend.
        QFont font = edit.font();
        font.setPixelSize(40);
        font.setBold(true);
        edit.setFont(font);
        edit.setText(QStringLiteral("MMMM"));
        edit.resize(300, 60);
        const QImage image = edit.grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y) {
            // The mask drops alpha, and expected values are masked the same way: qRgb(32, 41, 49)
            // becomes 0x202931.
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y) & 0xFFFFFF);
        }
        return colours;
    }
};

} // namespace

TEST_F(VisualStyle, ListAndEditColoursFollowTheDrawingBackground)
{
    struct Case {
        int level;
        QRgb window;
        QRgb text;
    };
    for (const Case c : {Case{0, qRgb(32, 41, 49), qRgb(250, 250, 250)}, Case{1, qRgb(255, 255, 255), qRgb(30, 30, 30)}}) {
        CMyVisualStyle::apply(*app, c.level);
        EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
        QLineEdit edit;
        const QSet<QRgb> colours = editColours(edit);
        EXPECT_TRUE(colours.contains(c.window & 0xFFFFFF)) << c.level;
        EXPECT_TRUE(colours.contains(c.text & 0xFFFFFF)) << c.level;
    }
}

TEST_F(VisualStyle, PanelCaptionsAndTheTabRow)
{
    CMyVisualStyle style;
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    style.drawPanelCaption(painter, image.rect(), QStringLiteral("Draw"), true);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(128, 64, 0));
    EXPECT_EQ(image.pixelColor(119, 19), QColor(Qt::black)); // one pixel less at right and bottom
    style.drawPanelCaption(painter, image.rect(), QStringLiteral("Draw"), false);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(55, 55, 55));
    EXPECT_EQ(style.drawTabsFrame(painter, image.rect()), QColor(255, 50, 50));
    // The corner the caption left black is now painted, so the tab frame fills the whole
    // rectangle.
    EXPECT_EQ(image.pixelColor(119, 19), QColor(50, 50, 50));
    painter.end();
}

TEST_F(VisualStyle, CaptionTextIsWhiteOnTheHighlight)
{
    CMyVisualStyle style;
    QImage image(200, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    style.drawPanelCaption(painter, image.rect(), QStringLiteral("MMMM"), true);
    painter.end();
    bool white = false;
    // Row 20 is the middle of the 40-pixel height and crosses the letters; one pure white pixel is
    // enough.
    for (int x = 0; x < 200; ++x)
        white = white || image.pixelColor(x, 20) == QColor(Qt::white);
    EXPECT_TRUE(white);
}
