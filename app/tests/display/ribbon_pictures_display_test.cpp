/*
 * Runs the program and checks the pictures on its ribbon, quick access bar, about button and
 * application menu, and the tips its ribbon buttons show. Pictures are judged pixel by pixel: each
 * pixel is sorted as empty, grey ink, accent or other, and two pictures are compared by how many
 * drawn pixels fall in the same sort. An icon passes when it has both ink and accent and differs
 * enough from a box with its label's initials. A category has to be brought to the front before
 * its buttons are grabbed or hovered.
 */
#include "../app_fixture.h"
#include "application_menu.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "ribbon.h"
#include "ribbon_elements.h"
#include "ribbon_icons.h"
#include "wait_for.h"

#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Takes nearly opaque orange tones: (230, 150, 50) passes, while white fails on its green and a
// half-transparent edge fails on its alpha.
bool isAccent(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) > 190 && qGreen(p) > 100 && qGreen(p) < 190 && qBlue(p) < 110;
}

// Only the balance of the channels counts, not the brightness, so black and white pass too. Red
// and blue can differ by 22 at most here but by more than 80 in an accent, so no pixel is both.
bool isGrey(QRgb p)
{
    return qAlpha(p) > 200 && std::abs(qRed(p) - qGreen(p)) < 12 && std::abs(qGreen(p) - qBlue(p)) < 12;
}

struct Colours {
    int accent = 0;
    int grey = 0;
};

Colours coloursOf(const QImage& image)
{
    Colours found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            found.accent += isAccent(p);
            found.grey += isGrey(p);
        }
    return found;
}

// How a command without a picture used to look: its initials in a rounded
// frame.
QImage letterBox(const QString& label, int size)
{
    QImage box(size, size, QImage::Format_ARGB32);
    box.fill(Qt::transparent);
    QPainter p(&box);
    p.setRenderHint(QPainter::Antialiasing);
    // Line width and font size have one value for 32 pixels and up and another below, so the box
    // is a fair match at both sizes compared.
    p.setPen(QPen(RibbonInk, size >= 32 ? 2.0 : 1.2));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.15, size * 0.15);
    QString initials;
    // At most two words count: "Make a Block" gives "MA" and "Extend" gives "E". Skipping empty
    // parts guarantees that each word has a first letter.
    for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (initials.size() < 2)
            initials += word.at(0).toUpper();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size >= 32 ? 14 : 8);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, initials);
    return box;
}

// What a pixel of a picture is: empty, a line in ink, the accent or else.
int kindOf(QRgb p)
{
    if (qAlpha(p) <= 64)
        return 0;
    // Both colour tests need an alpha above 200, so a soft edge with an alpha from 65 to 200 ends
    // up as 3 even if it belongs to an ink line.
    return isAccent(p) ? 2 : isGrey(p) ? 1 : 3;
}

// The share of drawn pixels two pictures of one size have alike: of the
// pixels drawn in either, those of the same kind in both.
double overlap(const QImage& a, const QImage& b)
{
    int alike = 0;
    int drawn = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int inA = kindOf(a.pixel(x, y));
            // The walk covers the area of a; where b is smaller, its absent pixels count as empty.
            const int inB = b.valid(x, y) ? kindOf(b.pixel(x, y)) : 0;
            // Shared background is left out, or two sparse pictures would seem alike through their
            // empty pixels. With 100 pixels drawn in either and 60 of one kind in both, the result
            // is 0.6.
            if (inA == 0 && inB == 0)
                continue;
            ++drawn;
            alike += inA == inB;
        }
    // Two blank pictures count as identical, which also avoids dividing by zero.
    return drawn == 0 ? 1.0 : double(alike) / drawn;
}

// A picture in the ribbon's style: lines and an accent, not a letter box.
void expectDrawnPicture(const QIcon& icon, const QString& label, const QString& where)
{
    // A failed ASSERT leaves only this function, so the caller goes on to its next picture.
    ASSERT_FALSE(icon.isNull()) << where.toStdString();
    for (int size : {16, 32}) {
        // QIcon may hand back a smaller pixmap than asked for, so the size is checked before the
        // comparison with a letter box of that size.
        const QImage picture = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(size, size)) << where.toStdString();
        const Colours colours = coloursOf(picture);
        EXPECT_GT(colours.grey, 0) << where.toStdString() << " at " << size;
        EXPECT_GT(colours.accent, 0) << where.toStdString() << " at " << size;
        EXPECT_LT(overlap(picture, letterBox(label, size)), 0.5) << where.toStdString() << " at " << size;
    }
}

void showCategory(TarvexRibbon* ribbon, int index)
{
    QTabBar* tabs = ribbon->categories()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    ASSERT_TRUE(waitFor([&] { return ribbon->categories()->currentIndex() == index; }));
}

// Returns null if the program does not start. The frame is reached through run, so it must not be
// used after run is gone.
CMainFrame* startAt1600(AppFixture& run)
{
    if (!run.start())
        return nullptr;
    CMainFrame* frame = run.app->mainFrame();
    // The window leaves its maximised state first, so that the size set next takes effect.
    frame->showNormal();
    frame->resize(1600, 1000);
    QCoreApplication::processEvents();
    return frame;
}

TEST(RibbonPictures, EveryButtonOfTheFiveCategoriesShowsAPictureOfItsOwn)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    CMainFrame* frame = startAt1600(run);
    ASSERT_NE(frame, nullptr);
    TarvexRibbon* ribbon = frame->ribbonBar;
    ASSERT_NE(ribbon, nullptr);

    // A command met in two categories overwrites its own entry, so it is never compared with
    // itself.
    std::map<int, QImage> pictures; // by command, at 16 px
    std::map<int, QString> labels;
    // The index serves both the category table and the tab bar, so the two must keep the same
    // order.
    for (int index = 0; index < 5; ++index) {
        const QString category = QString::fromUtf8(ribbonCategories()[std::size_t(index)].name);
        showCategory(ribbon, index);
        for (const RibbonElement& element : ribbonElements()) {
            if (QString::fromUtf8(element.category) != category || element.kind != RibbonElementKind::Button)
                continue;
            const QString label = QString::fromUtf8(element.text);
            const QString where = category + QLatin1Char('/') + label + QLatin1Char(' ') + QString::number(element.id);
            auto* button = qobject_cast<QToolButton*>(ribbon->button(category, element.id));
            ASSERT_NE(button, nullptr) << where.toStdString();
            if (element.smallImage < 0 && element.largeImage < 0) {
                // A text button carries no picture at all, so no stand-in either.
                EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly) << where.toStdString();
                continue;
            }
            expectDrawnPicture(button->icon(), label, where);
            // The picture reaches the screen: the accent shows in the button.
            EXPECT_TRUE(waitFor([&] { return coloursOf(button->grab().toImage()).accent > 0; }, 3000))
                << where.toStdString();
            pictures[element.id] = button->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            labels[element.id] = label;
        }
    }
    // Two commands never share a picture (as Extend and Explode once shared an "E").
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b)
            EXPECT_LT(overlap(a->second, b->second), 0.8)
                << labels[a->first].toStdString() << " and " << labels[b->first].toStdString();
}

TEST(RibbonPictures, QuickAccessAboutAndApplicationMenuItemsHavePictures)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    CMainFrame* frame = startAt1600(run);
    ASSERT_NE(frame, nullptr);
    TarvexRibbon* ribbon = frame->ribbonBar;
    ASSERT_NE(ribbon, nullptr);

    for (QAction* action : ribbon->quickAccessBar()->actions())
        expectDrawnPicture(action->icon(), action->text(), QStringLiteral("quick access ") + action->text());
    // The label only shapes the letter box to compare with, here a single letter.
    expectDrawnPicture(ribbon->aboutButton()->icon(), QStringLiteral("P"), QStringLiteral("about"));

    // The menu as the user opens it: a click on the application button.
    ApplicationMenu* menu = frame->applicationButton;
    ASSERT_NE(menu, nullptr);
    // It runs its own event loop while open, so it is looked at from there.
    bool opened = false;
    // Queued before the click, because the click may not return while the menu is open. The menu
    // is closed even when the wait fails, or its loop would go on and hold up the test.
    QTimer::singleShot(0, menu, [&] {
        opened = waitFor([&] { return menu->isVisible(); }, 5000);
        menu->close();
    });
    QTest::mouseClick(ribbon->applicationButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return opened; }, 5000));
    QStringList items;
    for (QMenu* shown : {static_cast<QMenu*>(menu), menu->printMenu()})
        for (QAction* action : shown->actions()) {
            if (action->isSeparator() || action->text().isEmpty())
                continue; // the print menu's caption
            items << action->text();
            // The mnemonic mark is removed, since it would otherwise become the first initial of
            // the letter box.
            expectDrawnPicture(action->icon(), QString(action->text()).remove(QLatin1Char('&')),
                               QStringLiteral("menu ") + action->text());
        }
    EXPECT_TRUE(items.contains(QStringLiteral("Recent Documents"))) << items.join(", ").toStdString();
}

TEST(RibbonPictures, HoveringAButtonTipsItsNameAndDescription)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    CMainFrame* frame = startAt1600(run);
    ASSERT_NE(frame, nullptr);
    TarvexRibbon* ribbon = frame->ribbonBar;
    ASSERT_NE(ribbon, nullptr);

    // The tip is matched in full: the name, then a line break and the description if there is one.
    const struct {
        int category;
        int id;
        const char* tip;
    } rows[] = {
        {0, 32881, "Extend\nExtend object (EXTEND)"},
        {0, 32883, "Explode\nExplode block to it's parts (EXPLODE)"},
        {0, 32893, "Area Split\nDivide polygonal area"}, // the description's trailing space goes
        {1, 32825, "Make a Block\nMake a new block (BLOCK)"},
        {2, 32896, "Dimension Angular\nDraw angular dimension"},
        {3, 32904, "3D orbit\nNavigate in 3D orbit (3DORBIT)"},
        {3, 32927, "Add Layout"}, // no description in the command table
        {4, 32829, "Load LISP\nLoad LISP script (APPLOAD)"},
    };
    for (const auto& row : rows) {
        showCategory(ribbon, row.category);
        const QString category = ribbon->categories()->tabText(row.category);
        QAbstractButton* button = ribbon->button(category, row.id);
        ASSERT_NE(button, nullptr) << row.id;
        ASSERT_TRUE(button->isVisible()) << row.id;
        // Both moves aim at the button's centre, first in the frame's coordinates and then in the
        // button's own.
        QTest::mouseMove(frame, frame->mapFromGlobal(button->mapToGlobal(button->rect().center())));
        QTest::mouseMove(button, button->rect().center());
        // The text is checked along with the visibility, so a tip left from another button does
        // not pass.
        EXPECT_TRUE(waitFor([&] { return QToolTip::isVisible() && QToolTip::text() == QString::fromUtf8(row.tip); },
                            5000))
            << row.id << ": " << QToolTip::text().toStdString();
        // The tip is hidden and the pointer taken off the ribbon, so the next row starts with a
        // fresh hover.
        QToolTip::hideText();
        QTest::mouseMove(frame, QPoint(frame->width() / 2, frame->height() - 40));
    }
}

} // namespace
