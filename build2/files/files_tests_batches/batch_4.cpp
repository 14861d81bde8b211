// Generated from the test files named below; edit those, not this.
#include "dxf_open.h"
#include "block.h"
#include "../../../files/tests/block_expansion.h"
#include "block_ref.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "../../../files/tests/opened_drawing.h"
#include "process_memory.h"
#include "temp_environment.h"
#include <gtest/gtest.h>
#include <QString>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "linetype_table.h"
#include "../../../files/tests/ezdxf_runner.h"
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include "../../../files/tests/dimension_record_build.h"
#include "../../../files/tests/dimension_text_middle.h"
#include <cmath>
#include "dxf_dimension_blocks.h"
#include "dimension.h"
#include "dxf_writer.h"
#include "glyph_table.h"
#include "hatch.h"
#include "line.h"
#include "text.h"
#include <memory>
#include "../../../files/tests/saved_summaries.h"
#include "view_context.h"
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_block_nesting_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_carry_round_trip_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_damaged_counts_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_damaged_files_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_damaged_values_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_dimension_angular_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_dimension_blocks_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_dimension_file_blocks_test.cpp"
}
}
