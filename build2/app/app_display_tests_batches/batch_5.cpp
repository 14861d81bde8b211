// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/display/pattern_picture_pixels.h"
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "settings_store.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/light_pixels.h"
#include "../../../app/tests/display/typed_drawing.h"
#include "hatch.h"
#include "panes_command_window.h"
#include <string>
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/first_view.h"
#include "main_frame.h"
#include "process_memory.h"
#include "../../../app/tests/display/wait_for.h"
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include "shown_line.h"
#include "my_view.h"
#include "polyline.h"
#include <QImage>
#include <cstdlib>
#include <memory>
#include <vector>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <sstream>
#include <unistd.h>
#include "../../../command/tests/insert_attribute_scripts.h"
#include "../../../app/tests/display/typed_edit_saved.h"
#include "app_settings.h"
#include "autosave.h"
#include "document.h"
#include "drawing_data.h"
#include "dxf_save_file.h"
#include "dxf_writer.h"
#include "line.h"
#include "temp_environment.h"
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include "child_frame.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/hatch_pattern_pictures_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/hatch_slot_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/heavy_drawings_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/hover_during_command_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/idle_cpu_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/insert_attributes_move_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/interrupted_save_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/kept_colours_and_arcs_save_display_test.cpp"
}
}
