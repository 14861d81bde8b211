// Generated from the test files named below; edit those, not this.
#include "dxf_entity_builders.h"
#include "../../../files/tests/dxf_record_fixtures.h"
#include "polyline.h"
#include "polyline3d.h"
#include "view_context.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "../../../files/tests/saved_summaries.h"
#include "../../../files/tests/ezdxf_runner.h"
#include "hatch.h"
#include "../../../files/tests/opened_drawing.h"
#include "temp_environment.h"
#include <vector>
#include "dxf_hatch_records.h"
#include "arc.h"
#include "dxf_entity_records.h"
#include "ellipse.h"
#include "line.h"
#include "spline.h"
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include "drawing_data.h"
#include "dxf_import_blocks.h"
#include "dxf_writer.h"
#include <filesystem>
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_fitted_polylines_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_gradient_hatches_ezdxf_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_hatch_edges_ezdxf_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_hatch_records_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_header_kept_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_import_block_carry_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_kept_on_save_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_kept_through_save_ezdxf_test.cpp"
}
}
