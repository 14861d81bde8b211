// Generated from the test files named below; edit those, not this.
#include "dwg/dwg_sections.h"
#include <gtest/gtest.h>
#include <vector>
#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "../../../files/dwg/tests/dwg_test_support.h"
#include "temp_environment.h"
#include <string>
#include "spline.h"
#include <algorithm>
#include <cmath>
#include "../../../files/dwg/tests/entity_kind_name.h"
#include "block.h"
#include "dimension.h"
#include "object.h"
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include "../../../model/tests/gl_view.h"
#include "../../../files/tests/ezdxf_runner.h"
#include "../../../files/tests/opened_drawing.h"
#include "../../../files/tests/saved_summaries.h"
#include "block_ref.h"
#include "dimension_file_block.h"
#include "dwg/dwg_import_decoded.h"
#include "dwg/tests/dwg_test_support.h"
#include "view_context.h"
#include <fstream>
#include <filesystem>
namespace {
namespace test_file_0 {
#include "../../../files/dwg/tests/dwg_sections_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/dwg/tests/dwg_sheet_viewport_save_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/dwg/tests/dwg_spline_fit_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/dwg/tests/dwg_twin_facts_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dimension_file_block_drawn_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dimension_file_block_inserts_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dimension_file_blocks_spaces_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_block_base_point_test.cpp"
}
}
