#pragma once

#include "drawing_data.h"
#include "point.h"

#include <cstdint>
#include <memory>
#include <string>

// What the BLOCK and INSERT commands print when naming or binding fails.
inline constexpr const wchar_t* BlockNameExistsMessage = L"Error: Block with that name already exists!";
inline constexpr const wchar_t* BlockNameUnknownMessage = L"Error: Block definition for given name does not exist!";

// Block-type flags as a DXF BLOCK record carries them.
enum BlockTypeFlags : std::int16_t {
    BlockTypeOrdinary = 0,
    BlockTypeAnonymousDimension = 1, // the block explorer does not list these
    // Any other "*" block a file brings: written with the anonymous flag
    // (the low byte), kept when dimension blocks are made again.
    BlockTypeAnonymous = 0x101,
};
// The BLOCK record's flag of a block with attribute definitions.
inline constexpr std::int16_t BlockFlagAttributeDefinitions = 2;
// Its flags of an external reference: the reference itself (4), laid over
// (8), an entry it brought (16), loaded (32), referenced (64).
inline constexpr std::int16_t BlockFlagsExternalReference = 4 | 8 | 16 | 32 | 64;

// A named, reusable group of entities stored relative to a base point. Not
// an entity: it lives in a BlockMap under its block id. Entity ids inside a
// block come from its own counter, so they are unique within the block only.
class mmBlock {
public:
    int32_t nextEntityId = 0;
    int32_t blockId = 0;
    std::wstring name; // any length
    EntityList entities; // in the order added, relative to basePoint
    // The texts of its constant attribute definitions (ATTDEF flag 2, whose
    // records are carried): every reference draws them with the entities.
    // Relative to basePoint; never saved as entities.
    EntityList constantAttributeTexts;
    mmPoint basePoint;
    std::int16_t blockType = BlockTypeOrdinary;
    // Flags a file's BLOCK record gave beyond the type, written back: 2, the
    // block has attribute definitions; 4 to 64, an external reference's.
    std::int16_t fileFlags = 0;
    // The drawing an external reference loads (its entities are not read:
    // the file holds none of them), and the block's description.
    std::wstring xrefPath;
    std::wstring description;

    mmBlock(const std::wstring& blockName, int32_t id, double x, double y, double z,
            std::int16_t typeFlags = BlockTypeOrdinary);

    // Gives the block this name unless a block of the map already has it
    // (compared exactly, case-sensitive); false leaves the name unchanged.
    bool setNameIfUnique(const std::wstring& newName, const BlockMap& blocks);

    // Takes over an entity the caller made for the block (a clone): its
    // vertices and grips become relative to the base point, it gets the
    // block's next entity id and its extents are refreshed. A spline also
    // becomes block-relative (its drawing offsets no longer apply). False,
    // with nothing changed, for a null pointer.
    bool addObject(EntityPtr entity);
};

// True when the two names are equal ignoring letter case.
bool blockNamesEqualIgnoringCase(const std::wstring& a, const std::wstring& b);

// The first block, in ascending block id order, whose name equals the text
// ignoring case; null when none.
mmBlock* findBlockByName(const BlockMap& blocks, const std::wstring& name);
