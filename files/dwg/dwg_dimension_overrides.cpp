#include "dwg_dimension_overrides.h"

#include "dxf_dimension_overrides.h"
#include "dxf_pairs.h"
#include "dxf_real_format.h"
#include "utf8_text.h"

#include <cstdio>
#include <string>

namespace {

// The name of the STYLE, LTYPE or BLOCK_RECORD entry of a handle, as the
// DXF reader's table record names give it; empty for any other object.
std::wstring recordName(const DwgDrawing& dwg, DwgHandle handle)
{
    if (const DwgTextStyle* style = dwg.findAs<DwgTextStyle>(handle))
        return style->entry.name;
    if (const DwgLinetype* linetype = dwg.findAs<DwgLinetype>(handle))
        return linetype->entry.name;
    if (const DwgBlockHeader* block = dwg.findAs<DwgBlockHeader>(handle))
        return block->entry.name;
    return {};
}

// An item's value as a DXF file writes it.
std::string valueText(const DwgExtendedDataItem& item)
{
    switch (item.code) {
    case 1000:
    case 1002: return utf8FromWide(item.text);
    case 1003:
    case 1005: {
        char text[24];
        std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(item.handle));
        return text;
    }
    case 1040:
    case 1041:
    case 1042: {
        char text[64];
        const char* end = dxfFormatReal(text, text + sizeof text, item.number);
        return end ? std::string(static_cast<const char*>(text), end) : std::string();
    }
    default: return std::to_string(static_cast<long long>(item.number));
    }
}

} // namespace

std::vector<DimStyleVariable> dwgDimStyleOverrides(const DwgDrawing& dwg, const DwgDimension& dimension)
{
    std::vector<DimStyleVariable> overrides;
    for (const DwgExtendedData& data : dimension.extendedData) {
        const DwgAppId* application = dwg.findAs<DwgAppId>(data.application);
        if (!application)
            continue;
        DxfFileContext context;
        context.text.setUtf8(true);
        // The names are known here; the parser must not look for a TABLES
        // section.
        auto& names = context.tableRecordNames.emplace();
        for (const DwgExtendedDataItem& item : data.items)
            if (item.code == 1005)
                if (std::wstring name = recordName(dwg, item.handle); !name.empty())
                    names.emplace(static_cast<std::uint32_t>(item.handle), std::move(name));
        DxfDimStyleOverrideReader reader;
        const auto take = [&](int code, const std::string& value) {
            context.pairCode = code;
            context.pairValue = value;
            reader.take(context, overrides);
        };
        take(1001, utf8FromWide(application->entry.name));
        for (const DwgExtendedDataItem& item : data.items)
            take(item.code, valueText(item));
    }
    return overrides;
}
