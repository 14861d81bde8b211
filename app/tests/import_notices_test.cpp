// A drawing brought in as a block (the ribbon's Xref, Insert Block's
// Browse) tells the command window what it lost, as an open does.
#include "app_fixture.h"
#include "child_frame.h"
#include "dxf_context.h"
#include "insert_block_dialog.h"
#include "main_frame.h"
#include "panes_command_window.h"
#include "ribbon.h"

#include <QAbstractButton>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A LEADER naming a plot style, which an import cannot keep, beside a line.
const char* const kLeaderDrawing = "0\nSECTION\n2\nENTITIES\n"
                                   "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                                   "0\nLEADER\n5\n2F\n100\nAcDbEntity\n8\n0\n390\nF\n100\nAcDbLeader\n3\nStandard\n"
                                   "71\n1\n72\n0\n73\n3\n74\n1\n75\n0\n40\n1\n41\n1\n76\n2\n"
                                   "10\n0\n20\n0\n30\n0\n10\n5\n20\n5\n30\n0\n"
                                   "0\nENDSEC\n0\nEOF\n";

// Starts the program for each test and keeps its frame and active child at hand. The import rows
// receive the fixture as an argument and work through these members.
class ImportNotices : public ::testing::Test, public AppFixture {
public:
    void SetUp() override
    {
        ASSERT_TRUE(start());
        frame = app->mainFrame();
        child = frame->activeMdiChild();
        ASSERT_NE(child, nullptr);
    }
    // The chooser is static and would outlast the test. The one installed below refers to the
    // test's local paths, so it must be replaced before another test can call it.
    void TearDown() override { CMainFrame::setXrefFileChooser(previousChooser_); }

    // The file object closes on return, so the text is complete on disk before an import opens the
    // path.
    QString write(const char* name, const char* text)
    {
        const QString path = QString::fromStdString(files.file(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    CMainFrame::XrefFileChooser previousChooser_;
};

TEST_F(ImportNotices, WhatAnImportLosesIsShownInTheCommandWindow)
{
    const QString leader = write("leader.dxf", kLeaderDrawing);
    // A second file keeps the Xref from going on to INSERT.
    const QString plain = write("plain.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    struct Row {
        const char* name;
        std::function<void(ImportNotices&)> import;
    };
    // The two rows reach the import by different routes: the first clicks the ribbon button with a
    // prepared file choice, the second calls the dialog's importer directly without opening a
    // dialog.
    const Row rows[] = {
        {"Xref",
         [&](ImportNotices& t) {
             // Installing a chooser returns the one it replaces, which is kept for TearDown.
             t.previousChooser_ = CMainFrame::setXrefFileChooser([&](QWidget*) { return QStringList{leader, plain}; });
             t.frame->ribbonBar->button("Insert", 32867)->click();
         }},
        {"Insert Block, Browse",
         [&](ImportNotices& t) {
             EXPECT_TRUE(drawingBlockImporter(t.child->drawing, defaultDxfHost())(leader.toStdString()).has_value());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::wstring& history = frame->commandDialog->model().history;
        // The history keeps growing across rows. Remembering its length lets the check look only
        // at text added by this import, so the first row's notice cannot satisfy the second.
        const std::size_t mark = history.size();
        row.import(*this);
        const std::wstring said = history.substr(mark);
        EXPECT_NE(said.find(L"Not read: 1 LEADER plot style"), std::wstring::npos)
            << QString::fromStdWString(said).toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    }
}

} // namespace
