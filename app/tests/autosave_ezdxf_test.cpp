#include "app_fixture.h"
#include "autosave.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_data.h"
#include "object.h"
#include "system_variables.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A drawing with a layer of its own and one entity of each common kind.
const char* const SiteDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nWalls\n 70\n0\n 62\n5\n  6\nCONTINUOUS\n"
    "  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nWalls\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n40.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nCIRCLE\n  8\n0\n 62\n1\n 10\n20.0\n 20\n15.0\n 30\n0.0\n 40\n5.0\n"
    "  0\nARC\n  8\nWalls\n 10\n20.0\n 20\n15.0\n 30\n0.0\n 40\n9.0\n 50\n30.0\n 51\n150.0\n"
    "  0\nLWPOLYLINE\n  8\nWalls\n 90\n3\n 70\n1\n 10\n0.0\n 20\n30.0\n 10\n10.0\n 20\n30.0\n 42\n0.5\n"
    " 10\n10.0\n 20\n40.0\n"
    "  0\nTEXT\n  8\n0\n 10\n1.0\n 20\n-5.0\n 30\n0.0\n 40\n2.5\n  1\nSite plan 1:100\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Reads the file with ezdxf, audits it and prints each audit error, then
// "errors N" and "entities N" (model space).
const char* const AuditScript = "import sys\n"
                                "import ezdxf\n"
                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                "auditor = doc.audit()\n"
                                "for error in auditor.errors:\n"
                                "    print('error', error.code, error.message)\n"
                                "print('errors', len(auditor.errors))\n"
                                "print('entities', len(doc.modelspace()))\n";

// What the script printed; exitCode gets the interpreter's status.
std::string runAudit(const std::string& script, const QString& dxf, int& exitCode)
{
    const std::string command = std::string("'") + TARVEX_PYTHON + "' '" + script + "' '" + dxf.toStdString() + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        exitCode = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    exitCode = ::pclose(pipe);
    return output;
}

// The entities the file holds for model space: the live ones and the records
// carried there as read (ATTRIBs belong to their INSERT).
std::size_t liveEntities(const DrawingData& drawing)
{
    std::size_t count = 0;
    for (const auto& entity : drawing.model.entities)
        if (entity && !entity->erased)
            ++count;
    if (const auto* carried = drawing.carried.at(&drawing.model, CarriedRecords::kSpaceItself))
        count += carried->size();
    return count;
}

class AutosaveOfOpenedDrawing : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        if (!TARVEX_HAVE_EZDXF)
            GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
        ASSERT_TRUE(start());
        script = files.file("audit.py");
        std::FILE* out = std::fopen(script.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(AuditScript, out);
        std::fclose(out);
    }

    std::string script;
};

TEST_F(AutosaveOfOpenedDrawing, IsADxfThatEzdxfReadsAndAuditsClean)
{
    struct Case {
        const char* name;   // the drawing's name in the private folder
        const char* source; // under the shared test data; null: SiteDxf
    };
    const Case cases[] = {
        {"site.dxf", nullptr},
        // Blocks, dimensions, hatches, splines, texts and two layouts.
        {"example_2000.dxf", "libredwg/example_2000.dxf"},
        {"dim-all.dxf", "debian/openscad-testing-data/dim-all.dxf"},
        {"hatches_1.dxf", "ezdxf/hatches_1.dxf"},
        {"images.dxf", "ezdxf/images.dxf"},
        {"caret_encoding.dxf", "ezdxf/caret_encoding.dxf"},
        {"R12.DXF", "libredwg/example_r12.dxf"},
    };
    const std::filesystem::path testData = TARVEX_TESTDATA_DIR;
    const int intervalMs = CChildFrame::autosaveIntervalMs(GetSysVar(L"AUTOSAVEINTERVAL").intValue);
    QStringList questions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied, so that the autosave beside it stays in the private folder.
        const QString path = QString::fromStdString(files.file(c.name));
        if (c.source) {
            const std::filesystem::path source = testData / c.source;
            if (!std::filesystem::is_regular_file(source))
                continue; // no shared test data here
            ASSERT_TRUE(QFile::copy(QString::fromStdString(source.string()), path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(SiteDxf);
        }
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();

        CTarvexDoc* document = app->OpenDocumentFile(path);
        ASSERT_NE(document, nullptr);
        CChildFrame* frame = document->childFrame;
        ASSERT_NE(frame, nullptr);
        const QString backup = autosavePathFor(path);
        EXPECT_FALSE(QFileInfo::exists(backup));
        // The interval passes: the frame's timer fires.
        EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), intervalMs);
        frame->timerFired(CChildFrame::AutosaveTimer);
        ASSERT_TRUE(QFileInfo::exists(backup));
        EXPECT_EQ(frame->frameTimerInterval(CChildFrame::AutosaveTimer), intervalMs);

        int exitCode = -1;
        const std::string report = runAudit(script, backup, exitCode);
        EXPECT_EQ(exitCode, 0) << report;
        EXPECT_NE(report.find("errors 0\n"), std::string::npos) << report;
        const std::string entities = "entities " + std::to_string(liveEntities(frame->drawing)) + "\n";
        EXPECT_NE(report.find(entities), std::string::npos) << "expected " << entities << report;

        // The drawing's own file is left as it was.
        original.seek(0);
        EXPECT_EQ(original.readAll(), before);
        // A drawing that lost something when read differs from its file.
        if (!document->lostOnOpen().isEmpty())
            questions << "Save changes to " + document->title() + "?";
        frame->close();
        flushDeletes();
    }
    EXPECT_EQ(messages, questions);
}

} // namespace
