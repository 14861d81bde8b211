// Generated from the test files named below; edit those, not this.
#include "dwg/dwg_convert_builders.h"
#include "dimension.h"
#include "glyph_table.h"
#include "layer.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "../../../files/dwg/tests/dwg_test_support.h"
#include "temp_environment.h"
#include "dwg_decode.h"
#include "../../../files/dwg/tests/entity_kind_name.h"
#include "object.h"
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>
#include "dwg/dwg_dimension_overrides.h"
#include "dwg/dwg_extended_data.h"
#include <filesystem>
#include <fstream>
#include "dwg/dwg_decode_entities.h"
#include "tests/dxf_record_fixtures.h"
#include "drawing_data.h"
#include "dxf_hatch_records.h"
#include "dxf_writer.h"
#include "hatch.h"
#include "spline.h"
#include "dim_style.h"
#include <cstdlib>
namespace {
namespace test_file_0 {
#include "../../../files/dwg/tests/dwg_dimension_convert_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/dwg/tests/dwg_dimension_save_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/dwg/tests/dwg_dimension_text_bytes_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/dwg/tests/dwg_dxf_twins_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/dwg/tests/dwg_extended_data_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/dwg/tests/dwg_hatch_fill_data_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/dwg/tests/dwg_hatch_spline_edges_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/dwg/tests/dwg_header_variables_test.cpp"
}
}
