/*
 * Runs the sample module's proxytour command in the real program and checks its results twice, on
 * the screen and in a saved file. The test installs the module in a temporary folder, starts the
 * application, adds the block that the tour refers to and types the command. It then grabs the
 * view's picture and probes it at drawing coordinates, which drawnNear converts to pixels. Finally
 * it writes the drawing as DXF and lets ezdxf count the entities, so that the program's own reader
 * is not relied on.
 */
#include "block.h"
#include "child_frame.h"
#include "drawing_data.h"
#include "drawing_view_widget.h"
#include "dxf_writer.h"
#include "line.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "object.h"
#include "panes_command_window.h"
#include "pooled_entity.h"
#include "program_modules.h"
#include "render_state.h"
#include "running_program.h"
#include "screen_conversion.h"
#include "tarvex_app.h"
#include "temp_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// A pixel far from the dark background.
bool isDrawn(QRgb p)
{
    // Takes the largest difference in any one channel from the background (32, 41, 49). Pure green
    // differs by 214 and counts as drawn; a grey of (90, 90, 90) differs by at most 58 and does
    // not.
    return std::max({std::abs(qRed(p) - 0x20), std::abs(qGreen(p) - 0x29), std::abs(qBlue(p) - 0x31)}) > 60;
}

// Whether a pixel passing the test lies within reach pixels of the drawing
// point (x, y).
bool drawnNear(const QImage& image, const CMyView& view, double x, double y, int reach,
               const std::function<bool(QRgb)>& test)
{
    int px = 0, py = 0;
    // The view's transform works on coordinates relative to coordOffset, so the offset is taken
    // off first; otherwise the probe would miss in a drawing shown with an offset.
    worldToScreen(x - view.coordOffset.x, y - view.coordOffset.y, px, py, view.modelTransform);
    // Searches a square of 2 * reach + 1 pixels a side, 25 pixels for a reach of 2, to allow for
    // rounding and for thin or smoothed strokes.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q(px + dx, py + dy);
            // The validity test has to come first: near the border part of the square lies outside
            // the image, where no pixel may be read.
            if (image.valid(q) && test(image.pixel(q)))
                return true;
        }
    return false;
}

// "LINE:n TEXT:n INSERT:n LWPOLYLINE:n" of model space as ezdxf reads it,
// then the text's string.
std::string countedByEzdxf(const std::string& path)
{
    // The drawing must hold at least one TEXT. With none, indexing the empty list stops the script
    // before it prints anything, the counts included.
    const std::string script =
        "import ezdxf,sys\n"
        "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
        "print(' '.join('%s:%d'%(t,len(m.query(t))) for t in ('LINE','TEXT','INSERT','LWPOLYLINE')),"
        "[e.dxf.text for e in m.query('TEXT')][0])\n";
    return ezdxfPrints(script, path);
}

TEST(ProxyTourOnScreen, AddedEntitiesShowAndAreSaved)
{
    ScopedTempDir folder;
    const QString modules = QString::fromStdString(folder.path()) + QStringLiteral("/ExtensionModules");
    ASSERT_TRUE(QDir().mkpath(modules));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/SampleModule.tvx"),
                            modules + QStringLiteral("/SampleModule.tvx")));
    setExtensionModuleFolder(modules);
    QStringList messages;
    // Collects the texts instead of showing boxes, which would wait for a user who is not there.
    // The list is declared outside the inner block because the handler refers to it for as long as
    // the application lives.
    setMessageBoxHandler([&](const QString& text, MessageQuestion) {
        messages.append(text);
        return MessageAnswer::No;
    });

    // These stand outside the block so that they outlive the application object, as Qt requires of
    // argc and argv.
    int argc = 1;
    char name[] = "extension_display_tests";
    char* argv[] = {name, nullptr};
    {
        CTarvexApp app(argc, argv);
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.mainFrame();
        FirstView shown;
        // A fatal failure inside the helper only returns from the helper, so this macro is needed
        // to stop the test before it uses pointers that were not set.
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
        CChildFrame* child = shown.child;
        CMyView* view = shown.view;
        auto* viewWidget = qobject_cast<DrawingViewWidget*>(shown.widget);
        ASSERT_NE(viewWidget, nullptr);

        // A block for the tour's reference: a cross of two lines.
        auto block = std::make_shared<mmBlock>(L"Cross", 1, 0.0, 0.0, 0.0);
        // Each stroke reaches 4 units either side of the block's origin. In the reference at (60,
        // 60) the arms therefore run from 56 to 64, and the probes at (62, 60) and (60, 62) fall
        // on them.
        for (auto [x0, y0, x1, y1] : {std::array{-4.0, 0.0, 4.0, 0.0}, std::array{0.0, -4.0, 0.0, 4.0}}) {
            auto stroke = makePooledEntity<mmLine>();
            stroke->addPoint(mmPoint(x0, y0, 0));
            stroke->addPoint(mmPoint(x1, y1, 0));
            stroke->colorSetting = 0; // ByBlock: drawn in the reference's colour
            block->addObject(stroke);
        }
        // The block must be in the model before the command runs, as the tour inserts a reference
        // to it.
        addBlock(child->drawing.model, block);

        enterLine(frame, viewWidget, QStringLiteral("proxytour"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(view->commandId, 0);
        std::wstring message;
        ASSERT_TRUE(view->zoomExtents(message));
        view->requestRegen();
        // Waits until the scene has been rebuilt after the zoom; a picture taken earlier could
        // still show the old one.
        ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
        const QImage picture = viewWidget->grabFramebuffer();

        // The line from (0, 0) to (100, 100), green after the tour's pass.
        const auto green = [](QRgb p) { return qGreen(p) > 150 && qRed(p) < 100 && qBlue(p) < 100; };
        EXPECT_TRUE(drawnNear(picture, *view, 50, 50, 2, green));
        EXPECT_TRUE(drawnNear(picture, *view, 80, 80, 2, green));
        // The text "Tarvex", 5 high, from (10, 50); the reference's cross at (60, 60).
        bool textShown = false;
        // Moves along the middle of the letters, 50 + 5 / 2 = 52.5, because a single probe could
        // fall into a gap between or inside them.
        for (double x = 11; x < 35 && !textShown; x += 1)
            textShown = drawnNear(picture, *view, x, 52.5, 1, isDrawn);
        EXPECT_TRUE(textShown);
        EXPECT_TRUE(drawnNear(picture, *view, 62, 60, 1, isDrawn));
        EXPECT_TRUE(drawnNear(picture, *view, 60, 62, 1, isDrawn));
        // Nothing away from them.
        EXPECT_FALSE(drawnNear(picture, *view, 90, 20, 2, isDrawn));

        const std::string path = folder.path() + "/tour.dxf";
        std::wstring error;
        ASSERT_TRUE(writeDxfDrawing(path, child->drawing, &child->drawing.imageDefs, error));
        if (TARVEX_HAVE_EZDXF) {
            // The module graphics outline of the tour is not saved.
            EXPECT_EQ(countedByEzdxf(path), "LINE:1 TEXT:1 INSERT:1 LWPOLYLINE:1 Tarvex");
        }

        frame->close();
        for (QMdiSubWindow* window : frame->mdiArea()->subWindowList())
            window->setWindowModified(false);
    }
    setMessageBoxHandler({});
    setExtensionModuleFolder(QString());
    // Reached only after the checks on the screen have run, so the skip tells that just the
    // reading by ezdxf was left out.
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
}

} // namespace
