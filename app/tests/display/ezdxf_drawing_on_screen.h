#pragma once

// A fixture for drawings ezdxf writes the way other programs write them,
// opened in the running program as a user opens them.

#include "../app_fixture.h"
#include "first_view.h"
#include "mouse_on_screen.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

class EzdxfDrawingOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        if (!TARVEX_HAVE_EZDXF)
            GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    }

    // Starts the program on the drawing the Python lines build into d (a new
    // drawing of ezdxf of the release with its standard tables, m its model
    // space); run it under ASSERT_NO_FATAL_FAILURE.
    void open(const std::string& name, const std::string& body, const char* release = "R2000")
    {
        path = run.files.file(name);
        const std::string script = run.files.file("make.py");
        std::ofstream(script) << "import sys, ezdxf\n"
                              << "d = ezdxf.new('" << release << "', setup=True)\n"
                                 "m = d.modelspace()\n"
                              << body << "d.saveas(sys.argv[1])\nprint('ok')\n";
        ASSERT_EQ(pythonScriptPrints(script, "'" + path + "'"), "ok");
        ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
        widget = qobject_cast<DrawingViewWidget*>(first.widget);
        ASSERT_NE(widget, nullptr);
        mouse = std::make_unique<MouseOnScreen>(frame, widget, first.view);
    }

    AppFixture run;
    std::string path;
    CMainFrame* frame = nullptr;
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    std::unique_ptr<MouseOnScreen> mouse;
};
