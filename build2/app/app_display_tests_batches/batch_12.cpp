// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "application_menu.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "ribbon.h"
#include "ribbon_elements.h"
#include "ribbon_icons.h"
#include "../../../app/tests/display/wait_for.h"
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include "document.h"
#include "../../../app/tests/display/keyboard_typing.h"
#include "panes_command_window.h"
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/save_as_answer.h"
#include "../../../app/tests/display/shown_drawing.h"
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFileDialog>
#include <memory>
#include "child_frame.h"
#include <QMdiArea>
#include <filesystem>
#include <fstream>
#include <string>
#include "../../../app/tests/display/mouse_on_screen.h"
#include "settings_store.h"
#include "drawing_data.h"
#include "line.h"
#include "my_view.h"
#include "screen_conversion.h"
#include "shown_line.h"
#include <cmath>
#include "../../../app/tests/display/light_pixels.h"
#include <QApplication>
#include <QWheelEvent>
#include <algorithm>
#include "app_state.h"
#include "spline.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/ribbon_pictures_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/save_as_keys_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/save_dialog_filter_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/saved_as_read_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/selection_and_undo_messages_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/selection_highlight_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/small_text_bars_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/spline_kept_display_test.cpp"
}
}
