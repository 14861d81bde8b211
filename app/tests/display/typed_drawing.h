#pragma once
// A new drawing shown in the running program with dynamic input off, for
// tests that draw by typing commands and clicking: derive the test's suite
// from TypedDrawing and use run, shown and mouse().
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <memory>

class TypedDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        settings::writeInt("dynInput", 0);
        ASSERT_TRUE(shown.open(run, "plate.dxf"));
        mouse_ = std::make_unique<MouseOnScreen>(shown.frame, shown.widget, shown.view);
    }

    MouseOnScreen& mouse() { return *mouse_; }

    AppFixture run;
    ShownDrawing shown;

private:
    std::unique_ptr<MouseOnScreen> mouse_;
};
