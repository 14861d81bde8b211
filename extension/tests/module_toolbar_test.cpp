/*
 * Checks how toolbar descriptions from a module become entries in the session's context. Commands
 * are registered first, because a button is found by its command id and takes its tooltip from the
 * command; CreateExtensionToolbar then hands the finished entries to context.toolbars, where the
 * tests read them.
 */
#include "module_test_support.h"

#include <QColor>
#include <QImage>

namespace {

using ModuleToolbarTest = ModuleHostTest;

TEST_F(ModuleToolbarTest, FileImagesAreCutIntoCellsAndButtonsFollowCommands)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    // Three cells of 16 by 16 pixels side by side, each of one colour, so a pixel from a cell's
    // middle tells which cell was cut.
    QImage strip(48, 16, QImage::Format_RGB32);
    for (int cell = 0; cell < 3; ++cell) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                strip.setPixelColor(cell * 16 + x, y, colours[cell]);
        }
    }
    const QString path = dir.path() + QStringLiteral("/buttons.png");
    ASSERT_TRUE(strip.save(path));

    AddCommand(L"One", L"", L"first", L"m.tvx", nullptr, 42001);
    AddCommand(L"Two", L"", L"second", L"m.tvx", nullptr, 42002);
    AddCommand(L"TwoAgain", L"", L"again", L"m.tvx", nullptr, 42002);
    AddCommand(L"Alias", L"One", L"alias", L"m.tvx", nullptr, 42003);
    // Each pair is a cell and a command id. Id 42002 belongs to two commands and gives two
    // buttons, 42001 gives one, the alias 42003 and the unknown 42999 give none: three entries in
    // the order of this array.
    TvToolbarButton buttons[] = {{2, 42002}, {0, 42001}, {1, 42003}, {1, 42999}};
    CreateExtensionToolbar(path.toStdWString().c_str(), L"Tools", buttons, 4);

    ASSERT_EQ(context.toolbars.size(), 1u);
    const auto& entries = context.toolbars[0].second;
    ASSERT_EQ(entries.size(), 3u); // aliases and unbound ids give no button
    EXPECT_EQ(entries[0].tooltip, QStringLiteral("second"));
    EXPECT_EQ(entries[1].tooltip, QStringLiteral("again"));
    EXPECT_EQ(entries[2].tooltip, QStringLiteral("first"));
    EXPECT_EQ(entries[0].image.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(entries[2].image.pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(ModuleToolbarTest, ElevenToolbarsAtMost)
{
    AddCommand(L"One", L"", L"first", L"m.tvx", nullptr, 42001);
    TvToolbarButton button{0, 42001};
    // The twelfth call must add nothing. With resource 0 and no image the buttons still get a 16
    // by 16 picture.
    for (int i = 0; i < 12; ++i)
        CreateExtensionToolbar(0u, nullptr, L"Resource", &button, 1);
    EXPECT_EQ(context.toolbars.size(), 11u);
    EXPECT_EQ(context.toolbars[0].second[0].image.size(), QSize(16, 16));
}

TEST_F(ModuleToolbarTest, AToolbarWithoutAButtonAddsNothing)
{
    AddCommand(L"One", L"", L"first", L"m.tvx", nullptr, 42001);
    TvToolbarButton unbound{0, 42999};
    TvToolbarButton bound{0, 42001};
    // Three ways to end up without a button: no array although the count says 3, a count of 0, and
    // an id that no command has.
    const struct {
        TvToolbarButton* buttons;
        int count;
    } rows[] = {{nullptr, 3}, {&bound, 0}, {&unbound, 1}};
    for (const auto& row : rows)
        CreateExtensionToolbar(0u, nullptr, L"Empty", row.buttons, row.count);
    EXPECT_TRUE(context.toolbars.empty());
    // A toolbar that comes out empty must not count, or it would use up one of the eleven places.
    EXPECT_EQ(host.toolbarCount, 0);
    CreateExtensionToolbar(0u, nullptr, L"Tools", &bound, 1);
    EXPECT_EQ(context.toolbars.size(), 1u);
}

} // namespace
