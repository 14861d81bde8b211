#include "dxf_import_blocks.h"

#include "block.h"
#include "drawing_data.h"
#include "dxf_carry_read.h"
#include "dxf_context.h"
#include "dxf_pairs.h"
#include "dxf_records_to_entities.h"
#include "dxf_tables.h"

namespace {

// Opens the file and checks that it is DXF; the status says why not.
DxfHandle openForImport(const std::filesystem::path& path, DxfReadStatus& status)
{
    DxfHandle handle = dxfOpenRead(path);
    if (!handle) {
        status = DxfReadStatus::CannotOpen;
        return nullptr;
    }
    status = dxfCheckFormat(*handle);
    if (status != DxfReadStatus::Ok)
        return nullptr;
    return handle;
}

// Opens the file, reads its tables for import and hands every other section
// to readOther (false: not read), then closes it.
template <class ReadOther>
DxfReadResult importSections(const std::filesystem::path& path, DrawingData& drawing, ReadOther&& readOther)
{
    DxfReadStatus status = DxfReadStatus::Ok;
    DxfHandle handle = openForImport(path, status);
    if (!handle)
        return {status};
    DxfFileContext& c = *handle;
    // What the drawing does not build goes into the blocks as an open keeps
    // it, so that a save writes it.
    DxfCarryReader carry(drawing);
    c.carry = &carry;
    status = dxfReadSections(c, [&](int32_t kind) {
        if (kind == DxfSectionTables) {
            readDxfTables(c, drawing, DxfTablesMode::Import);
            return true;
        }
        return readOther(c, kind);
    });
    c.carry = nullptr;
    return dxfEndRead(handle, status, carry);
}

} // namespace

DxfReadResult importDxfAsBlock(const std::filesystem::path& path, const std::wstring& blockName,
                               DrawingData& drawing, DxfHost& host)
{
    return importSections(path, drawing, [&](DxfFileContext& c, int32_t kind) {
        switch (kind) {
        case DxfSectionBlocks:
            readDxfBlocks(c, drawing, host, nullptr);
            return true;
        case DxfSectionEntities: {
            auto block = std::make_shared<mmBlock>(uniqueBlockName(drawing, blockName, c.blockNames),
                                                   drawing.nextBlockId++, 0.0, 0.0, 0.0);
            DxfEntityTarget target;
            target.block = block.get();
            target.prepareBlock = [&](const std::wstring& name) { return admitInsert(c, drawing, block.get(), name); };
            buildEntityFromDxf(c, drawing, host, target);
            addBlock(drawing.model, block);
            host.blockAdded(block);
            return true;
        }
        default:
            return false;
        }
    });
}

DxfReadResult importDxfBlocks(const std::filesystem::path& path, std::vector<std::wstring>& names,
                              DrawingData& drawing, DxfHost& host)
{
    return importSections(path, drawing, [&](DxfFileContext& c, int32_t kind) {
        if (kind != DxfSectionBlocks)
            return false;
        readDxfBlocks(c, drawing, host, [&](const std::shared_ptr<mmBlock>& block) { names.push_back(block->name); });
        host.blocksReloaded();
        return true;
    });
}
