// Generated from the test files named below; edit those, not this.
#include "../../../files/tests/ezdxf_runner.h"
#include "../../../files/tests/opened_drawing.h"
#include "temp_environment.h"
#include "viewport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dxf_write_entities.h"
#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "color_palette.h"
#include "dimension.h"
#include "dxf_dimension_blocks.h"
#include "dxf_context.h"
#include "dxf_memory_output.h"
#include "dxf_open.h"
#include "../../../files/tests/dxf_written_pairs.h"
#include "ellipse.h"
#include "glyph_table.h"
#include "hatch.h"
#include "line.h"
#include "mtext.h"
#include "point_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "raster_image.h"
#include "spline.h"
#include "text.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include "dxf_writer.h"
#include "dxf_write_blocks.h"
#include <set>
#include <sstream>
#include "dxf_lineweight.h"
#include "dxf_write_header.h"
#include "dxf_write_tables.h"
#include "linetype_table.h"
#include "frame_services.h"
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include "import_skips.h"
#include "drawing_data.h"
#include "hatch_lines.h"
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_viewport_frozen_layers_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_write_entities_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_write_objects_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_write_tables_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_writer_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/import_skips_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/real_hatch_fill_test.cpp"
}
}
