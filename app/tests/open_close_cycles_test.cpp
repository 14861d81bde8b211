#include "app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"
#include "process_memory.h"
#include "small_block_pool.h"

#include <QFile>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

namespace {

// Lines, circles and texts enough that a drawing kept after its close shows
// in the resident memory.
QByteArray busyDrawing()
{
    QByteArray dxf = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 2000; ++i) {
        const QByteArray n = QByteArray::number(i);
        dxf += "  0\nLINE\n  8\n0\n 10\n" + n + ".0\n 20\n0.0\n 11\n" + n + ".0\n 21\n50.0\n";
        dxf += "  0\nCIRCLE\n  8\n0\n 10\n" + n + ".0\n 20\n60.0\n 40\n3.0\n";
        dxf += "  0\nTEXT\n  8\n0\n 10\n" + n + ".0\n 20\n70.0\n 40\n2.5\n  1\nRoom " + n + "\n";
    }
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

double residentAfterTrim()
{
    malloc_trim(0);
    return processStatusMegabytes("VmRSS");
}

// Opening and closing the same drawing again and again: what a closed
// drawing held is given back, so the program does not grow with each cycle.
TEST(OpenCloseCycles, AClosedDrawingLeavesNothingBehind)
{
    AppFixture run;
    ASSERT_TRUE(run.start());
    const QString path = QString::fromStdString(run.files.file("busy.dxf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(busyDrawing());
    }
    const auto cycle = [&] {
        CTarvexDoc* document = run.app->OpenDocumentFile(path);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->drawing->model.entities.size(), 6000u);
        document->childFrame->close();
        AppFixture::flushDeletes();
        QCoreApplication::processEvents();
        AppFixture::flushDeletes();
    };
    // The first cycles fill what stays for good (fonts, linetypes, caches).
    for (int i = 0; i < 10; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle());
    const double settled = residentAfterTrim();
    for (int i = 0; i < 40; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle());
    const double after = residentAfterTrim();
    EXPECT_EQ(run.app->mainFrame()->mdiArea()->subWindowList().size(), 1);
    RecordProperty("growthMB", std::to_string(after - settled));
    EXPECT_LT(after - settled, 8.0) << "resident " << settled << " MB after 10 cycles, " << after << " MB after 50";
}

// The bytes the program holds from the allocator and the entity pool: unlike
// the resident size, every byte a cycle keeps shows.
double heldBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd + small_block_pool::reservedBytes());
}

// Real drawings of many kinds (blocks, hatches, texts, dimensions, images,
// layouts, a DWG), opened and closed through the document again and again:
// after the first cycles, a cycle leaves nothing behind.
TEST(OpenCloseCycles, RealDrawingsGiveBackWhatTheyHeld)
{
    AppFixture run;
    ASSERT_TRUE(run.start());
    const std::vector<QString> drawings = {
        QStringLiteral(TARVEX_TESTDATA_DIR "/ezdxf/3_us_main.dxf"),
        QStringLiteral(TARVEX_TESTDATA_DIR "/ezdxf/hatches_2.dxf"),
        QStringLiteral(TARVEX_TESTDATA_DIR "/ezdxf/mtext_complex_inline_codes.dxf"),
        QStringLiteral(TARVEX_TESTDATA_DIR "/ezdxf/dimension_in_nested_blocks.dxf"),
        QStringLiteral(TARVEX_TESTDATA_DIR "/ezdxf/viewports.dxf"),
        QStringLiteral(TARVEX_TESTDATA_DIR "/libredwg/example_2000.dwg"),
    };
    for (const QString& path : drawings)
        if (!QFile::exists(path))
            GTEST_SKIP() << "no test data " << path.toStdString();
    const auto cycle = [&] {
        for (const QString& path : drawings) {
            CTarvexDoc* document = run.app->OpenDocumentFile(path);
            ASSERT_NE(document, nullptr) << path.toStdString();
            ASSERT_FALSE(document->drawing->model.entities.empty()) << path.toStdString();
            document->childFrame->close();
            AppFixture::flushDeletes();
            QCoreApplication::processEvents();
            AppFixture::flushDeletes();
        }
    };
    // The first cycles fill what stays for good (fonts, glyphs, linetypes).
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle());
    const double settled = heldBytes();
    constexpr int Cycles = 10;
    for (int i = 0; i < Cycles; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle());
    const double perCycle = (heldBytes() - settled) / Cycles;
    RecordProperty("bytesPerCycle", std::to_string(perCycle));
    // Some kilobytes a cycle are what the program keeps of each open (the
    // command window's lines); a drawing kept after its close holds hundreds.
    EXPECT_LT(perCycle, 64.0 * 1024) << "a cycle of " << drawings.size() << " drawings keeps " << perCycle
                                     << " bytes";
}

} // namespace
