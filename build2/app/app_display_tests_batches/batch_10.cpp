// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "exp_to_img.h"
#include "line.h"
#include "opengl_control.h"
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QTest>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include "../../../app/tests/display/wait_for.h"
#include "../../../app/tests/display/light_pixels.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"
#include <QRect>
#include <QMdiArea>
#include <cmath>
#include "panes.h"
#include "ribbon.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QTabBar>
#include "hatch_dialogs.h"
#include "pattern_preview_timer.h"
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/typed_drawing.h"
#include <string>
#include <utility>
#include <vector>
#include "../../../app/tests/display/a3_sheet_drawing.h"
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "panes_command_window.h"
#include <QPrinterInfo>
#include "../../../app/tests/display/mouse_on_screen.h"
#include "document.h"
#include <fstream>
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/output_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/overlay_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/pane_layout_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/pattern_previews_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/plate_trim_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/plot_scale_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/polyface_move_save_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/polyline_offset_display_test.cpp"
}
}
