#pragma once

// Entity records as DXF text, and reading contexts placed inside an ENTITIES
// section or a block, for the entity reader tests.

#include "dxf_entity_records.h"
#include "dxf_pairs.h"

#include <initializer_list>
#include <string>
#include <utility>

// Group pairs as DXF text, one "code\nvalue\n" after another.
class DxfPairText {
public:
    DxfPairText& operator()(int code, const std::string& value)
    {
        text_ += std::to_string(code) + "\n" + value + "\n";
        return *this;
    }
    DxfPairText& pairs(std::initializer_list<std::pair<int, const char*>> list)
    {
        for (const auto& [code, value] : list)
            (*this)(code, value);
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// A context over the text, as if the section (or a block of the BLOCKS
// section) had just been entered.
inline DxfHandle openEntityText(const std::string& text, int32_t section = DxfSectionEntities)
{
    DxfHandle handle = dxfOpenReadBuffer(text);
    handle->sectionKind = section;
    handle->inBlock = section == DxfSectionBlocks;
    return handle;
}

// Reads one record from text that holds exactly one entity and ENDSEC.
struct ReadOne {
    DxfEntityRecord record;
    DxfGeometry geometry;
    bool read = false;

    explicit ReadOne(const std::string& text)
    {
        DxfHandle c = openEntityText(text + "0\nENDSEC\n");
        read = readDxfEntityRecord(*c, record, geometry);
    }
};
