// Generated from the test files named below; edit those, not this.
#include "dwg/dwg_import_decoded.h"
#include "block.h"
#include "block_ref.h"
#include "color_palette.h"
#include "drawing_data.h"
#include "../../../files/dwg/tests/dwg_test_support.h"
#include "tests/block_expansion.h"
#include "dxf_block_budget.h"
#include "dxf_context.h"
#include "object.h"
#include "process_memory.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "dwg/dwg_decode_tables.h"
#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "temp_environment.h"
#include <cctype>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include "dwg/dwg_common_entity.h"
#include "dwg/dwg_decode.h"
#include <set>
#include "dwg_parts_not_read.h"
#include "dwg_file.h"
#include "dwg/dwg_file.h"
#include "dwg/dwg_import.h"
#include "dwg/dwg_sections.h"
#include "dwg/tests/dwg_test_support.h"
#include <QString>
#include <functional>
#include "linetype_table.h"
namespace {
namespace test_file_0 {
#include "../../../files/dwg/tests/dwg_import_decoded_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/dwg/tests/dwg_linetype_elements_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/dwg/tests/dwg_not_read_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/dwg/tests/dwg_objects_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/dwg/tests/dwg_objects_twin_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/dwg/tests/dwg_parts_not_read_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/dwg/tests/dwg_r2004_salvage_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/dwg/tests/dwg_saved_properties_test.cpp"
}
}
