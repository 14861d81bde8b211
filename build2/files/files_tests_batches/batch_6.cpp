// Generated from the test files named below; edit those, not this.
#include "../../../files/tests/ezdxf_runner.h"
#include "../../../files/tests/opened_drawing.h"
#include "temp_environment.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "dimension.h"
#include "../../../files/tests/dimension_text_middle.h"
#include <sstream>
#include <cstdio>
#include <map>
#include <set>
#include "block_ref.h"
#include "color_palette.h"
#include "linetype_table.h"
#include "raster_image.h"
#include "dxf_entity_records.h"
#include "dxf_pairs.h"
#include "../../../files/tests/dxf_record_fixtures.h"
#include "arc.h"
#include "block.h"
#include "circle.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "ellipse.h"
#include "hatch.h"
#include "mtext.h"
#include "poly_mesh.h"
#include "polyline.h"
#include "spline.h"
#include "text.h"
#include "utf8_text.h"
#include "viewport.h"
#include <cmath>
#include <algorithm>
#include "../../../files/tests/saved_summaries.h"
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_dimension_styles_saved_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_dimension_text_position_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_entity_properties_corpus_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_entity_properties_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_entity_records_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_ezdxf_compare_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_file_objects_kept_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_fitted_polylines_ezdxf_test.cpp"
}
}
