#pragma once

// A drawing ezdxf makes, opened in the running program and saved with Ctrl+S
// after a point is typed, held against the made file.
#include "ctrl_s_save.h"
#include "ezdxf_drawing_on_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class EzdxfDrawingSaved : public EzdxfDrawingOnScreen {
protected:
    // Opens the drawing the Python lines build (see open), types a point and
    // saves: every fact of the made file the files' facts script tells
    // (objects, tables, extended data) must be in the saved one.
    void expectSaveKeepsEveryFact(const std::string& name, const std::string& body)
    {
        ASSERT_NO_FATAL_FAILURE(open(name, body));
        const std::string original = run.files.file("original.dxf");
        std::filesystem::copy_file(path, original);
        ASSERT_NO_FATAL_FAILURE(typePointAndSaveWithCtrlS(run, frame, first));
        // Each fact of the original the save lacks is a line before "done".
        const std::string script = std::string(TARVEX_FILES_TEST_DATA) + "/file_objects_facts.py";
        EXPECT_EQ(pythonScriptPrints(script, "'" + original + "' '" + path + "'"), "done");
    }
};
