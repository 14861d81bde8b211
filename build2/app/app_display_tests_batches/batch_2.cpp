// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/first_view.h"
#include "../../../app/tests/display/light_pixels.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/display/running_program.h"
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "block_explorer.h"
#include "main_frame.h"
#include "../../../app/tests/display/wait_for.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "dimension.h"
#include "settings_store.h"
#include "app_state.h"
#include "document.h"
#include <QImage>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <algorithm>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/keyboard_typing.h"
#include "panes_command_window.h"
#include "print_commands.h"
#include "../../../app/tests/display/printed_page.h"
#include <QFile>
#include <QProcess>
#include <functional>
#include <memory>
#include "child_frame.h"
#include "../../../app/tests/display/save_as_answer.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/dashed_ellipse_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/deep_blocks_open_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/dimension_click_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/dimension_style_pixels_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/dimension_text_position_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/dimension_values_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/drawing_styles_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/dwg_attributes_save_display_test.cpp"
}
}
