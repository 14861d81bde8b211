// Generated from the test files named below; edit those, not this.
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "../../../files/tests/ezdxf_runner.h"
#include "polyline.h"
#include "temp_environment.h"
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "dxf_real_format.h"
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include "../../../files/tests/saved_summaries.h"
#include "dxf_records_to_entities.h"
#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "../../../files/tests/dxf_record_fixtures.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "linetype_table.h"
#include "mtext.h"
#include "point_entity.h"
#include "polyline3d.h"
#include "raster_image.h"
#include "poly_mesh.h"
#include "spline.h"
#include "text.h"
#include "viewport.h"
#include "layer.h"
#include "../../../files/tests/opened_drawing.h"
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <QCryptographicHash>
#include <QFile>
#include <cstdlib>
#include "../../../files/tests/dxf_written_pairs.h"
#include "glyph_table.h"
#include <QString>
#include <iterator>
#include <memory>
#include "dxf_dimension_blocks.h"
#include <numbers>
#include <cstdio>
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_polyline_widths_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_real_format_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_real_numbers_ezdxf_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_records_to_entities_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_round_trip_data_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_round_trip_sums_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_round_trip_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_save_ezdxf_test.cpp"
}
}
