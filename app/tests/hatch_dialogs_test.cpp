/*
 * Tests the hatch dialog and the pattern grid that opens from its swatch. Patterns are given
 * generated names and solid pictures whose colour depends on the index, so one sampled pixel tells
 * which pattern a dialog shows. The pattern list and the pictures belong to the fixture and
 * therefore outlive the dialogs built inside each test.
 */
#include "dialog_fixture.h"
#include "hatch_dialogs.h"
#include "picture_grid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Pictures filled with a grey that tells the pattern's index.
class IndexedPictures : public PatternPictures {
public:
    // Red grows by ten per index, so index 11 gives 110. Index 25 is the last one that stays
    // within a colour channel's limit of 255.
    static QColor colourOf(int index) { return QColor(10 * index, 100, 200); }
    QImage strip(int index) const override { return filled(140, 30, index); }
    QImage tile(int index) const override { return filled(70, 70, index); }

private:
    static QImage filled(int w, int h, int index)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colourOf(index));
        return image;
    }
};

class HatchDialogs : public DialogTest {
protected:
    // Names run through the alphabet from "A", so the letter gives the index: twelve patterns end
    // at "L", index 11. Each gets one default line.
    void makePatterns(int count)
    {
        patterns.clear();
        for (int i = 0; i < count; ++i) {
            HatchPattern pattern;
            pattern.name = QString(QChar('A' + i)).toStdWString();
            pattern.lines.push_back({});
            patterns.push_back(pattern);
        }
    }

    static QColor swatchColour(const CInsertHatchDlg& dialog)
    {
        // This is the middle of the 140 by 30 strip.
        return dialog.swatch()->pixmap().toImage().pixelColor(70, 15);
    }

    std::vector<HatchPattern> patterns;
    IndexedPictures pictures;
};

} // namespace

TEST_F(HatchDialogs, OpensOnTheSecondPatternWithItsSwatch)
{
    makePatterns(3);
    CInsertHatchDlg dialog(&patterns, pictures);
    EXPECT_EQ(dialog.typeList()->currentText(), "Predefined");
    EXPECT_EQ(dialog.patternList()->currentText(), "B");
    EXPECT_EQ(dialog.chosenIndex(), 1);
    EXPECT_EQ(swatchColour(dialog), IndexedPictures::colourOf(1));
    // Emitting the signal does not itself move the combo box's current row, so the new choice has
    // to come from the index that the signal carries.
    emit dialog.patternList()->activated(2);
    EXPECT_EQ(dialog.chosenIndex(), 2);
    EXPECT_EQ(swatchColour(dialog), IndexedPictures::colourOf(2));
}

TEST_F(HatchDialogs, AngleAndScaleAreReadAndChecked)
{
    makePatterns(3);
    struct Case {
        const char* angle;
        const char* scale;
        const char* message; // null: accepted
        double angleOut;
        double scaleOut;
    };
    // Reading stops at the first character that cannot belong to the number, so "2,5" is accepted
    // as 2. Text with no number at its start is refused, and so is a scale of zero or less.
    const Case cases[] = {
        {"45", "2.5", nullptr, 45.0, 2.5},
        {"30", "2,5", nullptr, 30.0, 2.0},
        {"abc", "1", "Angle needs a number.", 0, 0},
        {"0", "", "Scale needs a number.", 0, 0},
        {"0", "0", "Scale must be above 0.", 0, 0},
        {"0", "-1", "Scale must be above 0.", 0, 0},
    };
    for (const Case& c : cases) {
        // Each case compares the whole message list, so nothing may remain from the case before.
        messages.clear();
        CInsertHatchDlg dialog(&patterns, pictures);
        dialog.show();
        dialog.angleEdit()->setText(c.angle);
        dialog.scaleEdit()->setText(c.scale);
        dialog.accept();
        if (c.message) {
            EXPECT_EQ(messages, QStringList{c.message}) << c.angle << " " << c.scale;
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.angle << " " << c.scale;
            EXPECT_EQ(dialog.angle(), c.angleOut);
            EXPECT_EQ(dialog.scale(), c.scaleOut);
        }
    }
}

TEST_F(HatchDialogs, PatternGridPicksByDoubleClickAndCancelsOnAnEmptyCell)
{
    makePatterns(12);
    CInsertHatchDlg dialog(&patterns, pictures);
    dialog.show();
    // The twelfth tile lies in the third row, second column.
    whenModal([](QWidget* modal) {
        auto* grid = qobject_cast<CHatchPatternsDlg*>(modal);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->grid()->placeCount(), 12);
        // Tiles are 70 pixels wide with a gap of 5, five to a row. Tile 4 starts at 5 + 4 * 75 =
        // 305, and tile 5 wraps to the second row at 5 + 75 = 80.
        EXPECT_EQ(grid->grid()->tile(4)->geometry().topLeft(), QPoint(305, 5));
        EXPECT_EQ(grid->grid()->tile(5)->geometry().topLeft(), QPoint(5, 80));
        EXPECT_EQ(grid->grid()->tile(11)->geometry().topLeft(), QPoint(80, 155));
        EXPECT_EQ(grid->grid()->tile(11)->property("controlId").toInt(), 5913);
        QTest::mouseDClick(grid->grid(), Qt::LeftButton, {}, QPoint(110, 190));
    });
    // The click opens the grid as a modal window, so the handler above has to be set up first.
    QTest::mouseClick(dialog.swatch(), Qt::LeftButton);
    EXPECT_EQ(dialog.chosenIndex(), 11);
    EXPECT_EQ(dialog.patternList()->currentText(), "L");
    EXPECT_EQ(swatchColour(dialog), IndexedPictures::colourOf(11));

    int chosenByGrid = 0;
    whenModal([&](QWidget* modal) {
        auto* grid = qobject_cast<CHatchPatternsDlg*>(modal);
        ASSERT_NE(grid, nullptr);
        // This point falls in the third row's third column, which would be index 12, but the last
        // tile is index 11. The grid closes as rejected with -1, and the hatch dialog keeps its
        // earlier choice.
        QTest::mouseDClick(grid->grid(), Qt::LeftButton, {}, QPoint(190, 190));
        chosenByGrid = grid->chosenIndex();
        EXPECT_EQ(grid->result(), QDialog::Rejected);
    });
    QTest::mouseClick(dialog.swatch(), Qt::LeftButton);
    EXPECT_EQ(chosenByGrid, -1);
    EXPECT_EQ(dialog.chosenIndex(), 11);
}

// With a single pattern there is no second one to open on, so the choice falls back to index 0. A
// null pattern list stands for having no active drawing.
TEST_F(HatchDialogs, OnePatternIsChosenWithoutActiveDrawingNothingIsFilled)
{
    makePatterns(1);
    CInsertHatchDlg one(&patterns, pictures);
    EXPECT_EQ(one.chosenIndex(), 0);
    EXPECT_EQ(one.patternList()->currentText(), "A");
    CInsertHatchDlg none(nullptr, pictures);
    EXPECT_EQ(none.patternList()->count(), 0);
    EXPECT_TRUE(none.angleEdit()->text().isEmpty());
}
