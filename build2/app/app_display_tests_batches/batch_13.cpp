// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "status_bar.h"
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include "ribbon.h"
#include "../../../app/tests/display/wait_for.h"
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include "../../../app/tests/display/running_program.h"
#include "block.h"
#include "dimension.h"
#include "drawing_data.h"
#include "mtext.h"
#include "text.h"
#include "text_codes.h"
#include <filesystem>
#include <string>
#include <vector>
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/display/first_view.h"
#include <fstream>
#include "../../../app/tests/display/light_pixels.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "object.h"
#include "settings_store.h"
#include <QImage>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "raster_image.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/startup_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/status_tip_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/text_codes_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/text_kept_move_save_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/transform_keeps_z_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/trim_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/true_colours_save_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/turned_image_display_test.cpp"
}
}
