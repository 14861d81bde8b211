// Generated from the test files named below; edit those, not this.
#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "block_ref.h"
#include "../../../files/dwg/tests/dwg_test_support.h"
#include "temp_environment.h"
#include "view_context.h"
#include <gtest/gtest.h>
#include "dwg/dwg_bit_reader.h"
#include "dxf_text.h"
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "dwg/dwg_import_decoded.h"
#include "block.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "object.h"
#include "mtext.h"
#include "text.h"
#include "dwg/dwg_convert.h"
#include "dwg/dwg_decode.h"
#include "dwg/dwg_file.h"
#include "dwg/dwg_import.h"
#include <QString>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <algorithm>
#include <random>
#include "dwg/dwg_decompress.h"
namespace {
namespace test_file_0 {
#include "../../../files/dwg/tests/dwg_attributes_move_test.cpp"
}
}
namespace {
namespace test_file_1 {
#include "../../../files/dwg/tests/dwg_bit_reader_test.cpp"
}
}
namespace {
namespace test_file_2 {
#include "../../../files/dwg/tests/dwg_carried_kinds_save_test.cpp"
}
}
namespace {
namespace test_file_3 {
#include "../../../files/dwg/tests/dwg_carried_save_test.cpp"
}
}
namespace {
namespace test_file_4 {
#include "../../../files/dwg/tests/dwg_carry_test.cpp"
}
}
namespace {
namespace test_file_5 {
#include "../../../files/dwg/tests/dwg_damaged_objects_test.cpp"
}
}
namespace {
namespace test_file_6 {
#include "../../../files/dwg/tests/dwg_decode_damage_test.cpp"
}
}
namespace {
namespace test_file_7 {
#include "../../../files/dwg/tests/dwg_decompress_test.cpp"
}
}
