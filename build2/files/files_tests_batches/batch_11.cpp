// Generated from the test files named below; edit those, not this.
#include "dxf_save_file.h"
#include "temp_environment.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "../../../files/tests/ezdxf_runner.h"
#include "hatch.h"
#include "line.h"
#include "view_context.h"
#include <functional>
#include <memory>
#include <vector>
#include "../../../files/tests/opened_drawing.h"
#include "spline.h"
#include <cstdio>
#include <QString>
#include <algorithm>
#include <cmath>
#include "../../../files/tests/corpus_differences.h"
#include <map>
#include "dxf_tables.h"
#include "dxf_pairs.h"
#include "dxf_sections.h"
#include "linetype_table.h"
#include <optional>
#include "glyph_table.h"
#include "mtext.h"
#include "text.h"
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_save_file_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_saved_values_ezdxf_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_spline_curve_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_spline_fit_points_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_table_records_kept_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_tables_real_files_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_tables_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_text_kept_groups_test.cpp"
}
}
