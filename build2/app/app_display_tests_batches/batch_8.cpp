// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "autosave.h"
#include "../../../app/tests/display/ctrl_s_save.h"
#include "document.h"
#include "../../../app/tests/display/first_view.h"
#include "../../../app/tests/display/keyboard_typing.h"
#include "../../../app/tests/display/modal_dialog_watch.h"
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "../../../app/tests/display/wait_for.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QScreen>
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "../../../app/tests/display/mouse_on_screen.h"
#include "panes_command_window.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "panes.h"
#include "screen_conversion.h"
#include "tarvex_app.h"
#include "temp_environment.h"
#include <QEventLoop>
#include <QImage>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QTimer>
#include <functional>
#include <memory>
#include "settings_store.h"
#include <QTest>
#include "../../../app/tests/display/light_pixels.h"
#include <cmath>
#include "app_state.h"
#include "object.h"
#include "render_state.h"
#include <array>
#include <cstdlib>
#include <sstream>
#include "drawing_data.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/long_names_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/long_text_open_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/main_window_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/mirror_save_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/mirrored_block_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/mouse_click_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/move_undo_redo_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/move_z_display_test.cpp"
}
}
