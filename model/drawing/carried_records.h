#pragma once

#include "entity_handle_list.h"
#include "text_style_table.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

class mmBlock;
struct EntitySpace;

// One group pair of a record the model does not read, its value as text.
struct CarriedPair {
    std::int16_t code = 0;
    std::wstring value;
};

// An entity of a kind the drawing does not hold (ATTRIB, LEADER ...),
// kept as its group pairs so that a save writes it back in its place. The
// references a save must make valid again are held resolved: the layer by
// id and the linetype by index of the linetype table.
struct CarriedRecord {
    std::vector<CarriedPair> pairs; // from the group-0 pair on
    std::int32_t layerId = 0;
    std::int32_t lineType = -1;     // -1: the record names none the table has
    // The id of the entity of its place it followed; -1 before every one.
    // Unused for the ATTRIBs an INSERT holds itself.
    std::int32_t afterId = -1;
    // The id a selection knows it by, taken from its space's entity ids when
    // it is first selected; -1 until then. No entity has it.
    std::int32_t id = -1;
};

// One record of a file's TABLES or OBJECTS section the drawing does not
// hold, as read; a save writes it back under a new handle.
struct CarriedObject {
    std::uint32_t handle = 0;       // 5 (105 of a DIMSTYLE); 0 when absent
    std::vector<CarriedPair> pairs; // from the group-0 pair on
};

// What a read file's tables and objects hold beyond the drawing, and the
// file handles of what the drawing built, so that a save writes the
// references between them anew.
struct CarriedFileObjects {
    // Where an entity lives: a space itself (block id -1) or a block of it.
    using Place = std::pair<const EntitySpace*, std::int32_t>;

    std::vector<CarriedObject> objects; // the OBJECTS section in file order
    std::vector<CarriedObject> views;   // VIEW table entries
    std::vector<CarriedObject> ucs;     // UCS table entries
    std::vector<CarriedObject> appIds;  // APPID table entries
    std::vector<CarriedObject> viewports; // VPORT entries beyond the first *Active
    // Extended data (from its first 1001 on) of other applications, by
    // layer id.
    std::map<std::int32_t, std::vector<CarriedPair>> layerExtData;
    // The same of the other table entries a save writes anew (styles,
    // block records, the *Active view ...), by the entry's file handle.
    std::unordered_map<std::uint32_t, std::vector<CarriedPair>> entryExtData;
    // The STYLE table's unnamed shape entries (flag 1) as read, one per
    // shape file: no text style of the drawing holds them.
    std::vector<TextStyle> shapeStyles;
    // The Continuous linetype's description as the file gave it.
    std::optional<std::wstring> continuousDescription;
    // File handle of each table record -> its table ("LAYER") and name.
    std::unordered_map<std::uint32_t, std::pair<std::string, std::wstring>> tableRecords;
    // The name of every BLOCK_RECORD entry, with a handle or without, and
    // of every BLOCK of the BLOCKS section, damaged ones included.
    std::vector<std::wstring> blockRecordNames;
    std::vector<std::wstring> blockNames;
    // File handle of a block record -> its insert units (70), explodability
    // (280) and uniform scaling (281) as read.
    std::unordered_map<std::uint32_t, std::vector<CarriedPair>> blockRecordValues;
    // File handle of each block record -> its place.
    std::unordered_map<std::uint32_t, Place> blockRecords;
    // Per place, (entity id, file handle) of the entities built, in read
    // order (ids ascend).
    std::map<Place, EntityHandleList> entityHandles;
    // Per place, extended data of other applications by entity id.
    std::map<Place, std::unordered_map<std::int32_t, std::vector<CarriedPair>>> entityExtData;
    // File handle of a record (entity, table entry, the LAYER table) -> the
    // file handle of its extension dictionary.
    std::unordered_map<std::uint32_t, std::uint32_t> extensionDictionaries;
    // File handle of a viewport (a VIEWPORT entity, the *Active VPORT) ->
    // the file handle of the sun it names (361).
    std::unordered_map<std::uint32_t, std::uint32_t> suns;
    // Layer id -> the file handle of its LAYER record.
    std::map<std::int32_t, std::uint32_t> layerRecords;
    // Layer id -> the file handle of the plot style name it names (390).
    std::map<std::int32_t, std::uint32_t> layerPlotStyles;
    // Per dimension block read apart (kept with its dimension, written back
    // as read while the dimension is unchanged): (entity id, file handle) of
    // its entities in read order.
    using BlockHandles = EntityHandleList;
    std::vector<std::pair<std::weak_ptr<const mmBlock>, BlockHandles>> dimensionBlockHandles;
    // Extended data (ACAD's too) of those entities, by file handle, for
    // the copies written while the dimension is unchanged.
    std::unordered_map<std::uint32_t, std::vector<CarriedPair>> dimensionBlockExtData;
    // A VERTEX record a kept object names -> the file handle of its
    // POLYLINE, its place among the polyline's VERTEX records and their
    // count.
    struct VertexPlace {
        std::uint32_t polyline = 0;
        std::uint32_t index = 0;
        std::uint32_t count = 0;
    };
    std::unordered_map<std::uint32_t, VertexPlace> vertices;
    // File handle of each IMAGEDEF -> its values as read (class version,
    // path, size, pixel size, loaded flag, units), written back for the
    // images that name it.
    std::unordered_map<std::uint32_t, std::vector<CarriedPair>> imageDefs;
    // Table name in capitals ("VPORT") -> the file handle of the TABLE
    // record, for the tables that gave theirs an extension dictionary.
    std::map<std::string, std::uint32_t> tableHeads;

    bool empty() const
    {
        return objects.empty() && views.empty() && ucs.empty() && appIds.empty() && viewports.empty() &&
               layerExtData.empty() &&
               entryExtData.empty() &&
               entityExtData.empty() && shapeStyles.empty() && !continuousDescription &&
               extensionDictionaries.empty();
    }
};

// The carried records of a drawing by place: a space itself, or a block of
// that space. Within a place they keep the order they were read in. An
// INSERT's ATTRIBs are not here: the reference holds them.
class CarriedRecords {
public:
    static constexpr std::int32_t kSpaceItself = -1;

    CarriedRecords() : origin_(newOrigin()) {}

    void add(const EntitySpace* space, std::int32_t blockId, CarriedRecord record);
    // Null when the place holds none.
    const std::vector<CarriedRecord>* at(const EntitySpace* space, std::int32_t blockId) const;
    std::vector<CarriedRecord>* at(const EntitySpace* space, std::int32_t blockId);
    // The place's records trade with the given ones; a place left without
    // records is dropped.
    void swapPlace(const EntitySpace* space, std::int32_t blockId, std::vector<CarriedRecord>& records);
    bool empty() const { return places_.empty(); }
    void clear()
    {
        places_.clear();
        fileObjects = CarriedFileObjects();
        origin_ = newOrigin();
    }

    // Which file the records' handles belong to: the same for the life of
    // one read, another one after every clear and in every drawing.
    std::uint64_t origin() const { return origin_; }

    // The file's tables and objects beyond the drawing.
    CarriedFileObjects fileObjects;

    // Every place with its records, for passes over all of them.
    const std::map<std::pair<const EntitySpace*, std::int32_t>, std::vector<CarriedRecord>>& places() const
    {
        return places_;
    }

private:
    std::map<std::pair<const EntitySpace*, std::int32_t>, std::vector<CarriedRecord>> places_;
    std::uint64_t origin_;
    static std::uint64_t newOrigin();
};
