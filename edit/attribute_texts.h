#pragma once

#include "carried_records.h"

#include <memory>
#include <string>
#include <vector>

class DrawingData;
class mmObject;
struct DxfBuildSettings;

// The texts an INSERT's ATTRIB records show, for EXPLODE: one TEXT for each
// attribute that is not invisible and whose own layer is drawn, built as the
// reader builds a TEXT record with the attribute's groups (value, points,
// height, rotation, width factor, oblique angle, style, alignment, layer,
// colour, linetype and line weight), appended to texts without an id yet.
// False, with the reason naming the block and texts untouched, for a
// multi-line attribute, which no TEXT shows.
bool attributeTexts(const std::vector<CarriedRecord>& attributes, const std::wstring& blockName,
                    const DrawingData& drawing, const DxfBuildSettings& settings,
                    std::vector<EntityPtr>& texts, std::wstring& refusal);
