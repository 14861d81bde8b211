// Generated from the test files named below; edit those, not this.
#include "dimension.h"
#include "../../../files/tests/ezdxf_runner.h"
#include "../../../files/tests/opened_drawing.h"
#include "temp_environment.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "dimension_geometry.h"
#include "../../../files/tests/dimension_text_middle.h"
#include "dxf_entity_builders.h"
#include "../../../files/tests/dimension_record_build.h"
#include "../../../files/tests/dxf_record_fixtures.h"
#include "glyph_table.h"
#include "layer.h"
#include "view_context.h"
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <fstream>
#include <sstream>
#include "block.h"
#include "dxf_dimension_blocks.h"
#include "text.h"
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_dimension_file_texts_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_dimension_flange_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_dimension_kept_text_edit_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_dimension_line_through_origin_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_dimension_mtext_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_dimension_overrides_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_dimension_read_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_dimension_style_drawn_test.cpp"
}
}
