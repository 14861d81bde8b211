#pragma once

// Chained pair writes for the table and block writers: one failure makes the
// whole false. Handles are written in the case the section uses.

#include "dxf_pairs.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class DxfHandleCase { Upper, Lower };

template <DxfHandleCase Case>
class DxfPairChain {
public:
    explicit DxfPairChain(DxfFileContext& file) : file_(&file) {}
    DxfPairChain& text(int32_t code, const char* value) { ok_ &= dxfWriteText(file_, code, value); return *this; }
    DxfPairChain& text(int32_t code, const std::wstring& value)
    {
        ok_ &= dxfWriteText(file_, code, std::wstring_view(value));
        return *this;
    }
    DxfPairChain& integer(int32_t code, int32_t value) { ok_ &= dxfWriteInt(file_, code, value); return *this; }
    DxfPairChain& real(int32_t code, double value) { ok_ &= dxfWriteReal(file_, code, value); return *this; }
    DxfPairChain& handle(int32_t code, std::uint32_t value)
    {
        const DxfHandleText text = Case == DxfHandleCase::Upper ? formatHandleUpper(value) : formatHandleLower(value);
        ok_ &= dxfWriteText(file_, code, text.view());
        return *this;
    }
    // A handle of the template's fixed records, which are written in upper
    // case whatever the section uses.
    DxfPairChain& handleUpper(int32_t code, std::uint32_t value)
    {
        ok_ &= dxfWriteText(file_, code, formatHandleUpper(value).view());
        return *this;
    }
    // The 102 group naming an extension dictionary; nothing for 0.
    DxfPairChain& extensionDictionary(std::uint32_t value)
    {
        if (value != 0)
            text(102, "{ACAD_XDICTIONARY").handle(360, value).text(102, "}");
        return *this;
    }
    bool ok() const { return ok_; }

private:
    DxfFileContext* file_;
    bool ok_ = true;
};

// Handles in lower case (the table writers) and in upper case (the writer of
// the block records and blocks).
using TablePairs = DxfPairChain<DxfHandleCase::Lower>;
using BlockPairs = DxfPairChain<DxfHandleCase::Upper>;
