// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "settings_store.h"
#include "drawing_view_widget.h"
#include <QElapsedTimer>
#include <QImage>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/keyboard_typing.h"
#include "app_state.h"
#include "panes_command_window.h"
#include <QStringList>
#include <iterator>
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/display/first_view.h"
#include "document.h"
#include "../../../command/tests/edit_kind_scripts.h"
#include "../../../app/tests/display/light_pixels.h"
#include "../../../app/tests/display/pointer_pick_rows.h"
#include "../../../app/tests/display/typed_drawing.h"
#include <sstream>
#include "drawing_data.h"
#include "entity_types.h"
#include "object.h"
#include <initializer_list>
#include <utility>
#include "../../../app/tests/display/save_as_answer.h"
#include <QFileInfo>
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/two_drawings_tab_switch_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/typed_characters_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/typed_values_and_edges_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/typed_z_dimension_save_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/undo_picked_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/undo_redo_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/unfinished_and_refused_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/unsaved_mark_display_test.cpp"
}
}
