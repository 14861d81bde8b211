/*
 * Converts a dimension's style overrides between extended data and DimStyleVariable entries. The
 * reader is a state machine fed one pair at a time: it finds the application and the list, then
 * alternates between a variable's code and its value, so one reader must see a record's pairs in
 * order. The writer emits the same nesting and picks the value's group from the variable's code.
 * References travel as handles in the file and as record names in memory.
 */
#include "dxf_dimension_overrides.h"

#include "dxf_pairs.h"
#include "dxf_table_record_names.h"
#include "dxf_write_entities.h"
#include "dxf_write_tables.h"

namespace {

bool isReference(int code)
{
    return code >= 340 && code <= 349;
}

bool isRealVariable(int code)
{
    return (code >= 40 && code <= 59) || (code >= 140 && code <= 149);
}

} // namespace

void DxfDimStyleOverrideReader::take(DxfFileContext& c, std::vector<DimStyleVariable>& overrides)
{
    const int code = c.pairCode;
    // An application name restarts the search from any state, so a list left open cannot run on
    // into another application's data.
    if (code == 1001) {
        state_ = c.pairValue == "ACAD" ? State::Application : State::Outside;
        return;
    }
    switch (state_) {
    case State::Outside: break;
    case State::Application:
        if (code == 1000 && c.pairValue == "DSTYLE")
            state_ = State::Named;
        break;
    case State::Named: state_ = code == 1002 && c.pairValue == "{" ? State::List : State::Application; break;
    case State::List:
        if (code == 1002) {
            state_ = State::Application;
        } else if (code == 1070) {
            const int variable = dxfValueInt(c);
            // The range is checked before the cast to 16 bits; a code outside it is passed over
            // and the list goes on.
            if (variable > 0 && variable < 1000) {
                code_ = static_cast<std::int16_t>(variable);
                state_ = State::Value;
            }
        }
        break;
    case State::Value: {
        // Set before the value is looked at, so a handle dropped below still leaves the next pair
        // to be read as a code.
        state_ = State::List;
        DimStyleVariable v;
        v.code = code_;
        if (code == 1005) {
            // The name table is built at the first handle met and kept in the context for later
            // ones.
            if (!c.tableRecordNames)
                c.tableRecordNames = dxfTableRecordNames(c);
            const auto found = c.tableRecordNames->find(dxfValueHex(c));
            if (found == c.tableRecordNames->end())
                return;
            v.text = found->second;
        } else {
            dxfValueText(c, v.text);
            if (code != 1000)
                v.number = dxfValueReal(c);
        }
        overrides.push_back(std::move(v));
        break;
    }
    }
}

void writeDxfDimStyleOverrides(DxfWriteContext& context, DxfPairSink& pairs,
                               const std::vector<DimStyleVariable>& overrides)
{
    if (overrides.empty())
        return;
    pairs.text(1001, "ACAD");
    pairs.text(1000, "DSTYLE");
    pairs.text(1002, "{");
    for (const DimStyleVariable& v : overrides) {
        if (isReference(v.code)) {
            // Resolved before anything is written: a code without its value would make a reader
            // take the next code for the value.
            const std::uint32_t handle = dxfNamedReferenceHandle(context, v.code, v.text);
            if (handle == 0)
                continue;
            pairs.integer(1070, v.code);
            pairs.handleUpper(1005, handle);
        } else if (v.code < 10) {
            pairs.integer(1070, v.code);
            pairs.text(1000, std::wstring_view(v.text));
        } else if (isRealVariable(v.code)) {
            pairs.integer(1070, v.code);
            pairs.real(1040, v.number);
        } else {
            pairs.integer(1070, v.code);
            // Codes 90 to 99 hold 32-bit integers and need 1071; the others fit the 16-bit 1070.
            // For example, 40 with 2.5 was written as a real above, while 71 with 1 gives 1070 71,
            // 1070 1.
            pairs.integer(v.code >= 90 && v.code <= 99 ? 1071 : 1070, static_cast<std::int32_t>(v.number));
        }
    }
    pairs.text(1002, "}");
}
