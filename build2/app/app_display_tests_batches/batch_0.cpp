// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/first_view.h"
#include "../../../app/tests/display/light_pixels.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/display/running_program.h"
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "document.h"
#include <QDateTime>
#include <QFile>
#include "block.h"
#include "block_explorer.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "picture_grid.h"
#include "render_state.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include "../../../app/tests/display/shown_drawing.h"
#include "block_ref.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include <QTabBar>
#include <algorithm>
#include <vector>
#include "panes.h"
#include "../../../app/tests/display/wait_for.h"
#include <QTest>
#include <set>
#include <QApplication>
#include <cstdio>
#include "ribbon.h"
#include <QAbstractButton>
#include "../../../app/tests/display/ctrl_s_save.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/aligned_text_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/autosave_recovery_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/block_explorer_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/block_explorer_switch_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/block_explorer_width_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/block_text_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/blocks_kept_on_save_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/break_extend_offset_display_test.cpp"
}
}
