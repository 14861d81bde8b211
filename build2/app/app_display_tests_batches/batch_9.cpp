// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/first_view.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/light_pixels.h"
#include "drawing_data.h"
#include "mtext.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <string>
#include "../../../app/tests/display/shown_drawing.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "line.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "status_bar.h"
#include "viewport.h"
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include "app_state.h"
#include "settings_store.h"
#include "process_memory.h"
#include <QMimeData>
#include <QTabBar>
#include <QUrl>
#include <malloc.h>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "panes_command_window.h"
#include <memory>
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/mtext_aligned_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/mtext_line_spacing_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/mtext_middle_centre_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/mtext_wrap_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/navigation_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/object_snap_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/open_close_cycles_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/other_writers_forms_display_test.cpp"
}
}
