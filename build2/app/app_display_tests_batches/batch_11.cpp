// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/display/modal_dialog_watch.h"
#include "../../../app/tests/display/printed_page.h"
#include "../../../app/tests/display/wait_for.h"
#include "../../../app/tests/app_fixture.h"
#include "application_printer.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "print_commands.h"
#include "viewport.h"
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "screen_conversion.h"
#include <QAction>
#include <QCursor>
#include <QLineF>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include "command_dialogs.h"
#include "panes_command_window.h"
#include <QDir>
#include <QImageReader>
#include <QOpenGLWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include "../../../app/tests/display/ctrl_s_save.h"
#include "dimstyle_dialogs.h"
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/display/pattern_picture_pixels.h"
#include "../../../app/tests/display/light_pixels.h"
#include "settings_store.h"
#include <QLineEdit>
#include <QListWidget>
#include <memory>
#include "document.h"
#include "render_state.h"
#include <QMdiArea>
#include <cctype>
#include <cstdio>
#include "object.h"
#include <QImage>
#include "circle.h"
#include "entity_types.h"
#include "ribbon.h"
#include "status_bar.h"
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>
#include "../../../app/tests/display/first_view.h"
#include "layer_combo.h"
#include "linetype_combo.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QStyleOptionComboBox>
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/print_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/print_page_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/print_progress_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/radial_dimension_arc_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/real_drawings_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/relative_input_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/ribbon_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/ribbon_fit_display_test.cpp"
}
}
