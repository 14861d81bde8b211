// Generated from the test files named below; edit those, not this.
#include "drawing_data.h"
#include "dxf_entity_builders.h"
#include "dxf_open.h"
#include "../../../files/tests/dxf_record_fixtures.h"
#include "dxf_writer.h"
#include "../../../files/tests/ezdxf_runner.h"
#include "glyph_table.h"
#include "../../../files/tests/opened_drawing.h"
#include "text.h"
#include "temp_environment.h"
#include "text_style_table.h"
#include "view_context.h"
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "dxf_memory_output.h"
#include "dxf_sections.h"
#include "dxf_style_table.h"
#include "dxf_tables.h"
#include "dxf_write_entities.h"
#include "../../../files/tests/dxf_written_pairs.h"
#include "mtext.h"
#include <map>
#include "dxf_text.h"
#include <sstream>
#include "hatch_pattern.h"
#include "undefined_patterns.h"
#include "block.h"
#include "dxf_import_blocks.h"
#include "utf8_text.h"
#include "raster_readers.h"
#include <clocale>
#include <iterator>
#include "dxf_context.h"
#include "entity_types.h"
#include "viewport.h"
#include <algorithm>
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_text_span_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_text_styles_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_text_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_true_colours_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_undefined_patterns_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_unicode_paths_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_values_kept_as_read_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_viewport_clip_test.cpp"
}
}
