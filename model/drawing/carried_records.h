#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
};

// The carried records of a drawing by place: a space itself, or a block of
// that space. Within a place they keep the order they were read in. An
// INSERT's ATTRIBs are not here: the reference holds them.
class CarriedRecords {
public:
    static constexpr std::int32_t kSpaceItself = -1;

    void add(const EntitySpace* space, std::int32_t blockId, CarriedRecord record);
    // Null when the place holds none.
    const std::vector<CarriedRecord>* at(const EntitySpace* space, std::int32_t blockId) const;
    bool empty() const { return places_.empty(); }
    void clear() { places_.clear(); }

    // Every place with its records, for passes over all of them.
    const std::map<std::pair<const EntitySpace*, std::int32_t>, std::vector<CarriedRecord>>& places() const
    {
        return places_;
    }

private:
    std::map<std::pair<const EntitySpace*, std::int32_t>, std::vector<CarriedRecord>> places_;
};
