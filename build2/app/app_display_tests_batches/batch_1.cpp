// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/running_program.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "../../../app/tests/display/first_view.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include "../../../app/tests/display/wait_for.h"
#include <QTest>
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "layout_paper.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include "print_commands.h"
#include "../../../app/tests/display/printed_page.h"
#include "screen_conversion.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "viewport.h"
#include <QCursor>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include "circle.h"
#include "entity_types.h"
#include "ribbon.h"
#include <QLineEdit>
#include <QToolButton>
#include "render_state.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <cstdio>
#include "autosave.h"
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/keyboard_typing.h"
#include "../../../app/tests/display/killed_program.h"
#include "../../../app/tests/display/save_as_answer.h"
#include "temp_environment.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>
#include "app_state.h"
#include "layer_combo.h"
#include "object.h"
#include <QAbstractItemView>
#include "spline.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/carried_records_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/clipped_viewports_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/command_box_and_ribbon_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/command_keys_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/crash_recovery_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/crossing_before_quadrant_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/current_layer_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/curve_crossing_snap_display_test.cpp"
}
}
