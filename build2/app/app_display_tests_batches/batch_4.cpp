// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "child_frame.h"
#include "command_dialogs.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"
#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include "../../../app/tests/display/a3_sheet_drawing.h"
#include "../../../app/tests/display/light_pixels.h"
#include "../../../app/tests/display/printed_page.h"
#include "app_state.h"
#include "print_commands.h"
#include "snap_info.h"
#include "view_transforms.h"
#include <QPrinterInfo>
#include <cmath>
#include <cstdio>
#include <vector>
#include "../../../app/tests/display/pointer_pick_rows.h"
#include "panes_command_window.h"
#include <set>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include <QImage>
#include <numbers>
#include "../../../app/tests/display/first_view.h"
#include "drawing_data.h"
#include "object.h"
#include "dimension.h"
#include <filesystem>
#include <sstream>
#include "hatch.h"
#include "hatch_pattern.h"
#include <utility>
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/export_image_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/far_coordinates_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/filled_face_mouse_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/grip_typed_point_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/grips_on_demand_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/hatch_area_mouse_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/hatch_edges_and_dimension_blocks_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/hatch_on_screen_display_test.cpp"
}
}
