// Generated from the test files named below; edit those, not this.
#include "../../../files/tests/ezdxf_runner.h"
#include "../../../files/tests/opened_drawing.h"
#include "temp_environment.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "../../../files/tests/corpus_differences.h"
#include <map>
#include "drawing_data.h"
#include "dxf_tables.h"
#include "dxf_write_tables.h"
#include "../../../files/tests/dxf_written_pairs.h"
#include "hatch.h"
#include "layer.h"
#include <optional>
#include <sstream>
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include <algorithm>
#include "line.h"
#include "linetype_table.h"
#include "viewport.h"
#include <QString>
#include <memory>
#include <cwctype>
#include <set>
#include <utility>
namespace {
namespace test_file_0 {
#include "../../../files/tests/dxf_kept_through_save_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/tests/dxf_kinds_kept_corpus_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/tests/dxf_layer_records_round_trip_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/tests/dxf_layout_keeps_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/tests/dxf_layout_views_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/tests/dxf_linetype_texts_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/tests/dxf_linetypes_per_file_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/tests/dxf_live_round_trip_test.cpp"
}
}
