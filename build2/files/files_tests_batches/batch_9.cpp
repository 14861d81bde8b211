// Generated from the test files named below; edit those, not this.
#include "dxf_open.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "mtext.h"
#include "../../../files/tests/opened_drawing.h"
#include "temp_environment.h"
#include "text.h"
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include "../../../files/tests/ezdxf_runner.h"
#include "text_layout.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>
#include <cstdlib>
#include <map>
#include "dxf_object_coordinates.h"
#include "arc.h"
#include "circle.h"
#include "dxf_entity_builders.h"
#include "../../../files/tests/dxf_record_fixtures.h"
#include "ellipse.h"
#include "object.h"
#include "polyline.h"
#include <memory>
#include "block.h"
#include "block_ref.h"
#include "dxf_import_blocks.h"
#include "linetype_table.h"
#include <cstdio>
#include <iterator>
#include <set>
#include "dxf_pairs.h"
#include "frame_services.h"
#include <limits>
#include <utility>
#include "poly_mesh.h"
#include <initializer_list>
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_long_text_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_mtext_attachment_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_object_coordinates_ezdxf_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_object_coordinates_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_open_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_pairs_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_parts_not_read_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_poly_mesh_test.cpp"
}
}
