// Generated from the test files named below; edit those, not this.
#include "../../../app/tests/display/mouse_on_screen.h"
#include "../../../app/tests/app_fixture.h"
#include "../../../app/tests/display/running_program.h"
#include "../../../app/tests/display/shown_drawing.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include "object.h"
#include "print_commands.h"
#include "ribbon.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include "../../../app/tests/display/keyboard_typing.h"
#include "app_state.h"
#include "document.h"
#include <QApplication>
#include <QClipboard>
#include <cmath>
#include <vector>
#include "layer_combo.h"
#include "layers_dialog.h"
#include "../../../app/tests/display/modal_dialog_watch.h"
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QPushButton>
#include <iterator>
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "linetype_combo.h"
#include "linetype_sample.h"
#include "linetype_table.h"
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolTip>
#include <fstream>
#include "../../../app/tests/layer_dialog_cells.h"
#include "../../../app/tests/display/ctrl_s_save.h"
#include "../../../app/tests/display/layer_line_records.h"
#include "drawing_data.h"
#include <QImage>
#include <filesystem>
#include <set>
#include "../../../app/tests/display/first_view.h"
#include "screen_conversion.h"
#include "viewport.h"
namespace {
namespace test_file_0 {
#include "../../../app/tests/display/key_after_command_end_display_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../app/tests/display/keyboard_after_dialogs_display_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../app/tests/display/keys_and_pointer_display_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../app/tests/display/layer_colours_display_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../app/tests/display/layer_dialog_mouse_display_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../app/tests/display/layer_lineweight_save_display_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../app/tests/display/layer_states_display_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../app/tests/display/layout_buffers_on_first_show_display_test.cpp"
}
}
