#pragma once

// The dimension variables a DIMENSION overrides for itself, in the record's
// extended data: 1001 "ACAD", 1000 "DSTYLE", 1002 "{", then pairs of a 1070
// group code and its value (1000 text, 1040 real, 1070 or 1071 integer, 1005
// handle), 1002 "}".

#include "dim_style.h"

#include <cstdint>
#include <vector>

struct DxfFileContext;
struct DxfWriteContext;
class DxfPairSink;

// Reads the override list from the extended-data pairs of one record, given
// one at a time.
class DxfDimStyleOverrideReader {
public:
    // The context's current pair, an extended-data one (code 1000 and up).
    // A handle value becomes the name of the table record it refers to and
    // is dropped when the file has none.
    void take(DxfFileContext& context, std::vector<DimStyleVariable>& overrides);

private:
    enum class State { Outside, Application, Named, List, Value };
    State state_ = State::Outside;
    std::int16_t code_ = 0;
};

// The override list of a dimension, when it has any; a variable that names
// a record the file being written does not hold is left out.
void writeDxfDimStyleOverrides(DxfWriteContext& context, DxfPairSink& pairs,
                               const std::vector<DimStyleVariable>& overrides);
