#pragma once

// A writable copy of a drawing file opened in the running program and saved
// with Ctrl+S as a user saves it: a DXF over itself, a DWG to the DXF beside
// it that the Save As question proposes.
#include "ctrl_s_save.h"
#include "first_view.h"
#include "save_as_answer.h"
#include "settings_store.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

struct OpenedCopy {
    CMainFrame* frame = nullptr;
    FirstView first;
    std::string path;  // the copy opened
    std::string saved; // what Ctrl+S writes: the copy, or the DXF beside it
};

// Why a test that saves a copy of source and reads it back with ezdxf cannot
// run here; empty when it can. Asked once the program's fixture is made.
inline std::string whyCopySaveCannotRun(const std::filesystem::path& source)
{
    if (!std::filesystem::exists(source))
        return "no " + source.string();
    if (!TARVEX_HAVE_EZDXF)
        return "ezdxf is not installed for Debian's python3";
    if (!drawingViewsUseGL())
        return "no GL windows on this platform";
    return {};
}

// Starts the program on a writable copy of source, named name in the test's
// files, and waits for its first view; typed lines go to the command line
// (no dynamic input boxes). Run it under ASSERT_NO_FATAL_FAILURE.
inline void openCopy(AppFixture& run, const std::filesystem::path& source, const std::string& name,
                     OpenedCopy& copy)
{
    settings::writeInt("dynInput", 0);
    copy.path = run.files.file(name);
    copyWritable(source, copy.path);
    copy.saved = std::filesystem::path(copy.path).replace_extension(".dxf").string();
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, copy.path, copy.frame, copy.first));
}

// Ctrl+S on the edited copy: a DWG's Save As question proposes the DXF
// beside it, a DXF's save asks nothing; the file is written and the drawing
// no longer modified. Run it under ASSERT_NO_FATAL_FAILURE.
inline void saveCopyWithCtrlS(AppFixture& run, OpenedCopy& copy)
{
    CTarvexDoc* document = copy.first.child->document();
    ASSERT_TRUE(waitFor([&] { return document->isModified(); }));
    const QString saved = QString::fromStdString(copy.saved);
    SaveAsAnswer saveAs(saved);
    saveWithCtrlS(run, copy.frame, copy.first.widget, document);
    EXPECT_EQ(saveAs.proposed, copy.saved != copy.path ? QStringList{saved} : QStringList{});
    ASSERT_FALSE(document->isModified()) << run.messages.join('|').toStdString();
    ASSERT_TRUE(std::filesystem::exists(copy.saved));
}

// openCopy, a point typed and saveCopyWithCtrlS; run it under
// ASSERT_NO_FATAL_FAILURE.
inline void saveCopyWithAPoint(AppFixture& run, const std::filesystem::path& source, const std::string& name,
                               OpenedCopy& copy)
{
    ASSERT_NO_FATAL_FAILURE(openCopy(run, source, name, copy));
    typePoint(copy.frame, copy.first);
    ASSERT_NO_FATAL_FAILURE(saveCopyWithCtrlS(run, copy));
}
