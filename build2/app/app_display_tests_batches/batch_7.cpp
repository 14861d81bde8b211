// Generated from the test files named below; edit those, not this.
#include "block_explorer.h"
#include "../../../app/tests/display/ctrl_s_save.h"
#include "insert_block_dialog.h"
#include "../../../app/tests/display/modal_dialog_watch.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include "panes_command_window.h"
#include "../../../app/tests/display/shown_drawing.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>
#include "../../../app/tests/display/a3_sheet_drawing.h"
#include "../../../app/tests/display/printed_page.h"
#include "../../../app/tests/display/running_program.h"
#include "print_commands.h"
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cmath>
#include <string>
#include "../../../app/tests/app_fixture.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "entity_types.h"
#include "../../../app/tests/display/first_view.h"
#include "layout_paper.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "ribbon.h"
#include "screen_conversion.h"
#include "viewport.h"
#include "../../../app/tests/display/wait_for.h"
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include "document.h"
#include <sstream>
#include <QWheelEvent>
#include "../../../app/tests/display/light_pixels.h"
#include "../../../app/tests/display/layer_line_records.h"
#include "drawing_data.h"
#include "settings_store.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/layout_insert_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/layout_sheet_print_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/layout_tabs_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/layout_viewports_save_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/layout_views_save_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/linetype_texts_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/lineweight_on_screen_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/locked_layer_edits_display_test.cpp"
}
}
