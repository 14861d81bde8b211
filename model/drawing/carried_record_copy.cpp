/*
 * Strips from copied or imported records the handles that mean something only in the file they
 * came from. dropFileHandle removes a record's own handle and dropOtherFilePointers its references
 * to other objects; the rest apply these to a reference's attributes and to the blocks from a
 * given id on.
 */
#include "carried_record_copy.h"

#include "block.h"
#include "block_ref.h"
#include "drawing_data.h"

#include <algorithm>

void dropFileHandle(CarriedRecord& record)
{
    // Codes from 1000 on begin the extended data; the search for 5 stops there, so what follows
    // stays as read.
    const auto end = std::find_if(record.pairs.begin(), record.pairs.end(),
                                  [](const CarriedPair& pair) { return pair.code >= 1000; });
    record.pairs.erase(std::remove_if(record.pairs.begin(), end, [](const CarriedPair& pair) { return pair.code == 5; }),
                       end);
}

std::size_t dropOtherFilePointers(CarriedRecord& record)
{
    std::size_t nulled = 0;
    bool inGroup = false;
    bool extendedData = false;
    for (auto it = record.pairs.begin(); it != record.pairs.end();) {
        extendedData = extendedData || it->code >= 1000;
        // A 102 pair opens a group, and one with the value "}" closes it; a 347, 348 or 390 inside
        // a group is kept.
        if (!extendedData && it->code == 102)
            inGroup = it->value != L"}";
        const bool own = !extendedData && !inGroup && (it->code == 347 || it->code == 348 || it->code == 390);
        if (own) {
            it = record.pairs.erase(it);
            continue;
        }
        // A value of only blanks and zeros is a null handle already and is not counted.
        if (it->code == 1005 && it->value.find_first_not_of(L" 0") != std::wstring::npos) {
            it->value = L"0";
            ++nulled;
        }
        ++it;
    }
    return nulled;
}

void dropAttributeFileHandles(mmBlockRef& reference, bool otherDrawing)
{
    for (CarriedRecord& attribute : reference.attributes) {
        dropFileHandle(attribute);
        if (otherDrawing)
            dropOtherFilePointers(attribute);
    }
}

void dropImportedFileHandles(DrawingData& drawing, std::int32_t firstBlockId)
{
    // The map is ordered by id, so this skips every block below firstBlockId.
    for (auto it = drawing.model.blocks.lower_bound(firstBlockId); it != drawing.model.blocks.end(); ++it) {
        if (!it->second)
            continue;
        for (const EntityPtr& entity : it->second->entities)
            if (entity && entity->typeCode == EntityTypeBlockRef)
                dropAttributeFileHandles(static_cast<mmBlockRef&>(*entity), true);
        if (std::vector<CarriedRecord>* records = drawing.carried.at(&drawing.model, it->first))
            for (CarriedRecord& record : *records) {
                dropFileHandle(record);
                dropOtherFilePointers(record);
            }
    }
}
