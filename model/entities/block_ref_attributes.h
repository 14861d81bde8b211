#pragma once

#include "carried_records.h"
#include "drawing_data.h"

#include <functional>
#include <memory>
#include <vector>

class mmText;
class mmTextBase;
class GlyphTable;
struct ViewContext;

// Whether a carried record is an ATTRIB (an INSERT's records end with their
// SEQEND).
bool isAttributeRecord(const CarriedRecord& record);

// The text an ATTRIB record shows, in the record's coordinates, placed as
// the reader places a TEXT: its value, points, height, rotation, width
// factor, oblique angle, alignment (vertical in 74), backward and
// upside-down flags and a plane facing down; its layer, colour (a colour by
// layer is the caller's to resolve) and line weight. Not shown when the
// record is invisible (70 bit 1). Not laid out yet: the caller gives it its
// look, then setText with its own string.
std::unique_ptr<mmText> attributeTextOf(const CarriedRecord& record, const GlyphTable* glyphs);

// What an ATTRIB or ATTDEF record shows: the multi-line text it embeds (an
// R2018 multi-line attribute, after its 101), placed as the reader places an
// MTEXT, with the record's look; else attributeTextOf. Not laid out yet.
std::unique_ptr<mmTextBase> attributeShownTextOf(const CarriedRecord& record, const GlyphTable* glyphs);

// Lays out a text attributeShownTextOf made (with its own string), its grips
// and extents.
void layOutAttributeText(mmTextBase& text, const GlyphTable* glyphs, float greyLevel);

// The text a block's constant attribute definition (ATTDEF flag 2, not
// invisible) shows in every reference, relative to the block's base point
// and laid out: a part of the block as its other entities are. Null for any
// other record.
EntityPtr constantAttributeText(const CarriedRecord& record, const mmPoint& base, const GlyphTable* glyphs,
                                float greyLevel);

// Moves, turns, scales or mirrors an INSERT's ATTRIB records as the text
// entity would be: each one is placed as a text the way the DXF reader
// places a TEXT (by its alignment point when it has one), edit is applied
// to it, and its points, height, rotation and width factor go back into
// the record; an embedded multi-line text is edited as an MTEXT the same way
// (its point, height, reference width, attachment and direction). The other
// pairs, and the SEQEND, stay as they are.
void editAttributesAsText(std::vector<CarriedRecord>& attributes, const ViewContext& view,
                          const std::function<void(mmTextBase&)>& edit);

// Raises an INSERT's ATTRIB records by dz: their points' z (30, and 31 where
// the record has it, and an embedded multi-line text's).
void raiseAttributes(std::vector<CarriedRecord>& attributes, double dz);

// A block's nested references hold their ATTRIB records in the block's own
// coordinates, as read, while the entities lie relative to its base point:
// the nested references among the children from index `from` on, just
// cloned from the block, take their records relative to base too.
void makeNestedAttributesRelative(EntityList& children, std::size_t from, const mmPoint& base);
