// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/running_program.h"
#include "child_frame.h"
#include "../../../app/tests/display/first_view.h"
#include "main_frame.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include "../../../app/tests/display/wait_for.h"
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "../../../app/tests/display/a3_sheet_drawing.h"
#include "layout_paper.h"
#include "my_view.h"
#include "print_commands.h"
#include "../../../app/tests/display/printed_page.h"
#include "screen_conversion.h"
#include "../../../app/tests/display/shown_drawing.h"
#include <QCursor>
#include <functional>
#include "entity_types.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include <memory>
#include <set>
#include "drawing_view_widget.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include "autosave.h"
#include "../../../app/tests/display/ctrl_s_save.h"
#include "document.h"
#include "../../../app/tests/display/keyboard_typing.h"
#include "object.h"
#include "../../../app/tests/display/save_as_answer.h"
#include "temp_environment.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/unshown_image_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/viewport_frozen_blocks_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/viewport_frozen_pick_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/wheel_menu_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/work_kept_display_test.cpp"
}
}
