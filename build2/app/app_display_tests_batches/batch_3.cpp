// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "child_frame.h"
#include "panes_command_window.h"
#include "drawing_view_widget.h"
#include "ellipse.h"
#include "entity_types.h"
#include "../../../app/tests/display/first_view.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "main_frame.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "viewport.h"
#include "../../../app/tests/display/wait_for.h"
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/save_as_answer.h"
#include "settings_store.h"
#include <string>
#include "../../../app/tests/display/running_program.h"
#include "document.h"
#include "dynamic_input_boxes.h"
#include <QApplication>
#include <QMdiArea>
#include <cstdio>
#include <fstream>
#include "object.h"
#include <QElapsedTimer>
#include <algorithm>
#include "../../../command/tests/edit_kind_scripts.h"
#include "../../../app/tests/display/typed_edit_saved.h"
#include <vector>
#include "app_state.h"
#include "../../../command/tests/explode_attribute_scripts.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/dwg_open_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/dwg_properties_save_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/dynamic_input_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/edit_keys_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/edits_every_kind_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/ellipse_crossings_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/end_point_marker_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/explode_attributes_display_test.cpp"
}
}
