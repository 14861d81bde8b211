/*
 * Turns decoded DWG entities into records of DXF group pairs and files them in drawing.carried
 * with their position among the drawing's entities. carryDwgEntity picks a builder by the decoded
 * type; a builder calls startRecord for the pairs shared by the kinds, then adds its own subclass
 * pairs behind them. The position is the id of the entity last added to the same place, so objects
 * have to be handed over in file order. Attributes take another path and go into the block
 * reference added just before them. The handles of carried objects collect in entitiesSaved, from
 * which the extension dictionaries to keep are chosen later.
 */
#include "dwg_carry.h"

#include "angle_units.h"
#include "dwg_carry_objects.h"
#include "dwg_chain.h"
#include "dwg_pair_writer.h"

#include "block.h"
#include "block_ref.h"
#include "carried_records.h"
#include "drawing_data.h"
#include "linetype_table.h"
#include "object.h"

#include <algorithm>
#include <cstring>

namespace {

// Returns a reference, either into the drawing's layer map or to the static "0", so no temporary
// is involved. An id the map lacks falls back to layer "0".
const std::wstring& layerNameOf(int32_t layerId, const DrawingData& drawing)
{
    static const std::wstring zero = L"0";
    const auto found = drawing.layers.find(layerId);
    return found != drawing.layers.end() ? found->second.name : zero;
}

// The record's kind and the entity data every kind shares; the layer and
// linetype also resolved into the record.
CarriedRecord startRecord(const DwgObject& object, std::string_view kind, DwgConvertContext& c)
{
    // The builders open a second writer on the record returned from here, so their subclass pairs
    // land behind these common ones. Values equal to the DXF default are left out, since a reader
    // assumes them when the group is missing.
    CarriedRecord record;
    DwgPairWriter p(record.pairs);
    p.text(0, std::wstring(kind.begin(), kind.end()));
    // Groups and draw order find the record by its handle.
    p.handle(5, object.handle);
    p.text(100, L"AcDbEntity");
    record.layerId = dwgLayerId(c, object.entity.layer);
    p.text(8, layerNameOf(record.layerId, c.drawing));
    const DwgEntityCommon& e = object.entity;
    // By layer also where the list has no linetype of the entity's name.
    const std::vector<LineType>& lineTypes = masterLineTypes();
    // A negative index turns into a huge unsigned value in the cast and fails the size test, so
    // the lookup below stays within the list.
    if (const int lineType = dwgEntityLineType(c, e);
        lineType != LineTypeByLayer && static_cast<std::size_t>(lineType) < lineTypes.size()) {
        record.lineType = lineType;
        p.text(6, lineTypes[static_cast<std::size_t>(lineType)].name);
    }
    // Index 256 means by layer in DXF, which is also what a missing group 62 means. Index 0, by
    // block, has to be written.
    if (e.colorIndex >= 0 && e.colorIndex < 256)
        p.integer(62, e.colorIndex);
    // A lineweight of -1 stands for by layer, the default when group 370 is missing.
    if (e.lineweight != -1)
        p.integer(370, e.lineweight);
    if (e.hasRgb)
        p.integer(420, e.rgb);
    if (e.linetypeScale != 1.0)
        p.real(48, e.linetypeScale);
    // Whatever non-zero value the file holds, DXF group 60 gets 1 for invisible.
    if (e.invisibility != 0)
        p.integer(60, 1);
    if (e.hasTransparency)
        p.integer(440, e.transparency);
    return record;
}

// The text part that ATTDEF and ATTRIB have in common. The vertical alignment is left to
// attributeRecord, because its group differs from that of plain TEXT.
void addTextPairs(DwgPairWriter& p, const DwgText& text, const DwgEntityCommon& e, const DwgDrawing& dwg)
{
    p.text(100, L"AcDbText");
    if (text.thickness != 0.0)
        p.real(39, text.thickness);
    // The DWG text points are two-dimensional; the single elevation supplies z here and for the
    // alignment point below.
    p.point(10, text.insertion.x, text.insertion.y, text.elevation);
    p.real(40, text.height);
    p.text(1, text.value);
    // Angles are radians in the decoded text and degrees in DXF: a rotation of pi/2 is written as
    // 90.
    if (text.rotation != 0.0)
        p.real(50, degrees(text.rotation));
    if (text.widthFactor != 1.0)
        p.real(41, text.widthFactor);
    if (text.obliqueAngle != 0.0)
        p.real(51, degrees(text.obliqueAngle));
    // An empty name means the handle led to no style entry; the record then names "Standard" so
    // that group 7 is never blank.
    const std::wstring style = dwgTextStyleName(dwg, text.style);
    p.text(7, style.empty() ? std::wstring(L"Standard") : style);
    if (text.generation != 0)
        p.integer(71, text.generation);
    if (text.horizontalAlignment != 0)
        p.integer(72, text.horizontalAlignment);
    // One non-zero alignment is enough to make the second point matter. With horizontal 0 and
    // vertical 2, group 72 is left out, but group 11 is written here and group 74 later carries
    // the 2.
    if (text.horizontalAlignment != 0 || text.verticalAlignment != 0)
        p.point(11, text.alignment.x, text.alignment.y, text.elevation);
    p.extrusion(e.extrusion);
}

CarriedRecord attributeRecord(const DwgObject& object, const DwgAttribute& attribute, DwgConvertContext& c)
{
    // Both kinds decode to DwgAttribute, so the object's type tells them apart. A definition also
    // has a prompt, written in group 3 before the tag.
    const bool definition = object.type == DwgTypeAttdef;
    CarriedRecord record = startRecord(object, definition ? "ATTDEF" : "ATTRIB", c);
    DwgPairWriter p(record.pairs);
    addTextPairs(p, attribute.text, object.entity, c.dwg);
    if (definition) {
        p.text(100, L"AcDbAttributeDefinition");
        p.text(3, attribute.prompt);
    } else {
        p.text(100, L"AcDbAttribute");
    }
    p.text(2, attribute.tag);
    p.integer(70, attribute.flags);
    // In attributes group 73 is the field length and the vertical alignment moves to 74, whereas
    // TEXT uses 73 for the vertical alignment.
    if (attribute.fieldLength != 0)
        p.integer(73, attribute.fieldLength);
    if (attribute.text.verticalAlignment != 0)
        p.integer(74, attribute.text.verticalAlignment);
    return record;
}

CarriedRecord rayRecord(const DwgObject& object, const DwgRay& ray, DwgConvertContext& c)
{
    // Rays and construction lines share one decoded form, a point and a direction; the type alone
    // decides the entity name and the subclass marker.
    const bool xline = object.type == DwgTypeXline;
    CarriedRecord record = startRecord(object, xline ? "XLINE" : "RAY", c);
    DwgPairWriter p(record.pairs);
    p.text(100, xline ? L"AcDbXline" : L"AcDbRay");
    p.point(10, ray.point);
    p.point(11, ray.vector);
    return record;
}

CarriedRecord toleranceRecord(const DwgObject& object, const DwgTolerance& tolerance, DwgConvertContext& c)
{
    CarriedRecord record = startRecord(object, "TOLERANCE", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbFcf");
    // A handle that leads to no dimension style gives null here, and the record falls back to
    // "Standard".
    const DwgDimStyle* style = c.dwg.findAs<DwgDimStyle>(tolerance.dimStyle);
    p.text(3, style ? style->entry.name : std::wstring(L"Standard"));
    p.point(10, tolerance.insertion);
    p.text(1, tolerance.text);
    p.extrusion(object.entity.extrusion);
    p.point(11, tolerance.xDirection);
    return record;
}

CarriedRecord leaderRecord(const DwgObject& object, const DwgLeader& leader, DwgConvertContext& c)
{
    CarriedRecord record = startRecord(object, "LEADER", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbLeader");
    const DwgDimStyle* style = c.dwg.findAs<DwgDimStyle>(leader.dimStyle);
    p.text(3, style ? style->entry.name : std::wstring(L"Standard"));
    p.integer(71, leader.arrowhead ? 1 : 0);
    p.integer(72, leader.pathType);
    p.integer(73, leader.annotationType);
    p.integer(74, leader.hookLineOnXDirection ? 1 : 0);
    p.real(40, leader.boxHeight);
    p.real(41, leader.boxWidth);
    // The vertex count comes before the repeated group 10 pairs, so both must be taken from the
    // same list.
    p.integer(76, static_cast<long long>(leader.points.size()));
    for (const DwgPoint3& point : leader.points)
        p.point(10, point);
    // A negative value means no colour to write; 0 and above go out as they are.
    if (leader.byBlockColor >= 0)
        p.integer(77, leader.byBlockColor);
    p.extrusion(object.entity.extrusion);
    const DwgPoint3& x = leader.xDirection;
    // The default horizontal direction is (1, 0, 0), compared exactly; group 211 appears for other
    // directions.
    if (x.x != 1.0 || x.y != 0.0 || x.z != 0.0)
        p.point(211, x);
    // Both offsets follow the same rule: a zero vector is the default and is left out, each one
    // judged separately.
    for (const auto& [code, offset] : {std::pair{212, leader.blockOffset}, std::pair{213, leader.annotationOffset}})
        if (offset.x != 0.0 || offset.y != 0.0 || offset.z != 0.0)
            p.point(code, offset);
    return record;
}

// A multiline of the file's "Standard" style, the only one a save writes;
// one of another style is not carried.
bool mlineRecord(const DwgObject& object, const DwgMline& mline, DwgConvertContext& c, CarriedRecord& record)
{
    // The style is checked before the record is touched, so a false return leaves the caller's
    // record as it was. The name comparison ignores case, and the file's own spelling is written
    // in group 2.
    const DwgMlineStyle* style = c.dwg.findAs<DwgMlineStyle>(mline.style);
    if (!style || !blockNamesEqualIgnoringCase(style->name, L"Standard"))
        return false;
    record = startRecord(object, "MLINE", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbMline");
    p.text(2, style->name);
    p.integer(340, 1); // any style reference: the save names its own "Standard"
    p.real(40, mline.scale);
    p.integer(70, mline.justification);
    p.integer(71, mline.flags);
    p.integer(72, static_cast<long long>(mline.vertices.size()));
    p.integer(73, mline.linesInStyle);
    p.point(10, mline.basePoint);
    p.point(210, object.entity.extrusion);
    // Two running indices walk the flat arrays across vertices and lines. The counts array must
    // hold two entries for each line at each vertex, so 3 vertices with 2 lines use 12, and the
    // parameters array must hold as many values as those counts add up to.
    std::size_t count = 0;
    std::size_t value = 0;
    for (const DwgMlineVertex& vertex : mline.vertices) {
        p.point(11, vertex.point);
        p.point(12, vertex.direction);
        p.point(13, vertex.miter);
        for (int line = 0; line < mline.linesInStyle; ++line) {
            // For each line, group 74 gives the number of element parameters and is followed by
            // that many 41 pairs; then group 75 does the same for the area fill parameters in 42.
            // Swapping the order would attach values to the wrong count.
            for (const int code : {74, 75}) {
                const std::int16_t n = mline.parameterCounts[count++];
                p.integer(code, n);
                for (std::int16_t i = 0; i < n; ++i)
                    p.real(code == 74 ? 41 : 42, mline.parameters[value++]);
            }
        }
    }
    return true;
}

// The SAT text a line per group 1 pair, a line longer than a DXF value
// holds going on in group 3 pairs. Spaces at a line's end separate no
// tokens and are left out, as a DXF value would lose them.
void addSatLines(DwgPairWriter& p, const std::string& sat)
{
    // A line of 600 characters becomes a group 1 pair of 255 and two group 3 pairs of 255 and 90.
    constexpr std::size_t kValueLength = 255;
    std::size_t start = 0;
    while (start < sat.size()) {
        // Without a further newline find returns npos, which min reduces to the end of the text,
        // so a last line without a terminator is still written.
        const std::size_t end = std::min(sat.find('\n', start), sat.size());
        std::size_t lineEnd = end;
        // Carriage returns are trimmed along with the spaces, so text with CR LF line ends gives
        // the same pairs as text with LF. The loop stops at the line's start when the line is
        // blank.
        while (lineEnd > start && (sat[lineEnd - 1] == ' ' || sat[lineEnd - 1] == '\r'))
            --lineEnd;
        int code = 1;
        std::size_t at = start;
        // The test comes after the body so that a blank line still produces one empty group 1 pair
        // and the line count is kept.
        do {
            const std::size_t n = std::min(kValueLength, lineEnd - at);
            std::wstring value(n, L' ');
            // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into
            // large wide characters.
            for (std::size_t i = 0; i < n; ++i)
                value[i] = static_cast<unsigned char>(sat[at + i]);
            p.text(code, value);
            at += n;
            code = 3;
        } while (at < lineEnd);
        // Steps over the newline. Text that ends in one leaves start at the size, so no extra
        // blank line follows.
        start = end + 1;
    }
}

CarriedRecord modelerRecord(const DwgObject& object, const DwgModelerGeometry& geometry, DwgConvertContext& c)
{
    // Three entity kinds share the modeler geometry; whichever is neither a region nor a solid is
    // written as BODY.
    const std::string_view kind =
        object.type == DwgTypeRegion ? "REGION" : object.type == DwgType3dSolid ? "3DSOLID" : "BODY";
    CarriedRecord record = startRecord(object, kind, c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbModelerGeometry");
    p.integer(70, 1);
    // Empty geometry still yields a valid entity head and marker, just without SAT lines.
    if (!geometry.empty)
        addSatLines(p, geometry.sat);
    return record;
}

CarriedRecord wipeoutRecord(const DwgObject& object, const DwgWipeout& wipeout, DwgConvertContext& c)
{
    CarriedRecord record = startRecord(object, "WIPEOUT", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbWipeout");
    p.integer(90, wipeout.classVersion);
    p.point(10, wipeout.insertion);
    p.point(11, wipeout.uVector);
    p.point(12, wipeout.vVector);
    // The image size has two components, so groups 13 and 23 are written one by one, without the z
    // that a point would add. The clip vertices below are handled the same way.
    p.real(13, wipeout.size.x);
    p.real(23, wipeout.size.y);
    // A wipeout shows no image, so this reference to an image definition is null, as is the
    // reactor reference in group 360.
    p.integer(340, 0);
    p.integer(70, wipeout.displayFlags);
    p.integer(280, wipeout.clipping ? 1 : 0);
    p.integer(281, wipeout.brightness);
    p.integer(282, wipeout.contrast);
    p.integer(283, wipeout.fade);
    p.integer(360, 0);
    p.integer(71, wipeout.clipType);
    // A polygon is written closed, its first point again at its end.
    const std::vector<DwgPoint2>& clip = wipeout.clip;
    // Clip type 1 is a rectangle given by two corners and is not closed. An open triangle of 3
    // points gets closing set, so group 91 says 4.
    const bool closing = wipeout.clipType != 1 && !clip.empty() &&
                         (clip.front().x != clip.back().x || clip.front().y != clip.back().y);
    p.integer(91, static_cast<long long>(clip.size() + (closing ? 1 : 0)));
    // The bound must match the count in group 91. For the triangle, index 3 wraps to 3 % 3 = 0 and
    // repeats the first point; an empty clip never enters the loop, so there is no division by
    // zero.
    for (std::size_t i = 0; i < clip.size() + (closing ? 1 : 0); ++i) {
        p.real(14, clip[i % clip.size()].x);
        p.real(24, clip[i % clip.size()].y);
    }
    return record;
}

// The OLE data begins with two bytes and the frame's four corners from the
// upper left one clockwise, each three doubles; false when it is shorter.
bool oleCorner(const std::string& data, int index, DwgPoint3& corner)
{
    // Corner 2 starts at 2 + 2 * 24 = 50 and needs the data to reach 74 bytes.
    const std::size_t at = 2 + static_cast<std::size_t>(index) * 3 * sizeof(double);
    if (data.size() < at + 3 * sizeof(double))
        return false;
    // The doubles start two bytes into the data and may be misaligned, so they are copied out
    // instead of being read through a cast pointer.
    double xyz[3];
    std::memcpy(xyz, data.data() + at, sizeof xyz);
    corner = {xyz[0], xyz[1], xyz[2]};
    return true;
}

bool oleFrameRecord(const DwgObject& object, const DwgOleFrame& frame, DwgConvertContext& c, CarriedRecord& record)
{
    // Corners 0 and 2 lie on a diagonal and are enough to describe the frame. Both are read before
    // the record is started, so data that is too short leaves the caller's record untouched.
    DwgPoint3 upperLeft, lowerRight;
    if (!oleCorner(frame.data, 0, upperLeft) || !oleCorner(frame.data, 2, lowerRight))
        return false;
    record = startRecord(object, "OLE2FRAME", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbOle2Frame");
    p.integer(70, 2);
    p.text(3, L"OLE");
    p.point(10, upperLeft);
    p.point(11, lowerRight);
    p.integer(71, frame.type);
    p.integer(72, frame.tileMode);
    p.integer(73, frame.lockAspect);
    // The length counts the raw bytes, not the hexadecimal digits written below.
    p.integer(90, static_cast<long long>(frame.data.size()));
    // 127 bytes a line, as two hexadecimal digits each.
    constexpr std::size_t kBytesPerLine = 127;
    static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
    // 127 bytes give 254 digits, within the 255 characters of a DXF value. Data of 300 bytes makes
    // lines for 127, 127 and 46 bytes, the last with 92 digits.
    for (std::size_t at = 0; at < frame.data.size(); at += kBytesPerLine) {
        const std::size_t n = std::min(kBytesPerLine, frame.data.size() - at);
        std::wstring line(2 * n, L'0');
        for (std::size_t i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(frame.data[at + i]);
            // The high half of the byte comes first, so 0x3F is written as "3F".
            line[2 * i] = kHex[byte >> 4];
            line[2 * i + 1] = kHex[byte & 15];
        }
        p.text(310, line);
    }
    // This second "OLE" marks the end of the binary data, so it has to follow the last group 310.
    p.text(1, L"OLE");
    return true;
}

CarriedRecord lightRecord(const DwgObject& object, const DwgLight& light, DwgConvertContext& c)
{
    CarriedRecord record = startRecord(object, "LIGHT", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbLight");
    p.integer(90, light.classVersion);
    p.text(1, light.name);
    p.integer(70, light.type);
    p.integer(290, light.on ? 1 : 0);
    p.integer(63, light.colorIndex);
    // The index in group 63 is written in any case; the true colour joins it when the file has
    // one.
    if (light.hasRgb)
        p.integer(421, light.rgb);
    p.integer(291, light.plotGlyph ? 1 : 0);
    p.real(40, light.intensity);
    p.point(10, light.position);
    p.point(11, light.target);
    p.integer(72, light.attenuationType);
    p.integer(292, light.useAttenuationLimits ? 1 : 0);
    p.real(41, light.attenuationStart);
    p.real(42, light.attenuationEnd);
    // The cone angles are turned from radians into degrees like the text angles.
    p.real(50, degrees(light.hotspotAngle));
    p.real(51, degrees(light.falloffAngle));
    p.integer(293, light.castShadows ? 1 : 0);
    p.integer(73, light.shadowType);
    p.integer(91, light.shadowMapSize);
    p.integer(280, light.shadowMapSoftness);
    return record;
}

CarriedRecord meshRecord(const DwgObject& object, const DwgMesh& mesh, DwgConvertContext& c)
{
    CarriedRecord record = startRecord(object, "MESH", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbSubDMesh");
    p.integer(71, mesh.version);
    p.integer(72, mesh.blendCrease ? 1 : 0);
    p.integer(91, mesh.subdivisionLevel);
    p.integer(92, static_cast<long long>(mesh.vertices.size()));
    for (const DwgPoint3& vertex : mesh.vertices)
        p.point(10, vertex);
    // The count is that of the integers in the list, not of the faces. A single quad takes 5
    // entries: the number of its corners and then 4 vertex indices.
    p.integer(93, static_cast<long long>(mesh.faceList.size()));
    for (const std::int32_t value : mesh.faceList)
        p.integer(90, value);
    // Edges are stored flat as pairs of vertex indices, so 24 integers are announced as 12 edges.
    p.integer(94, static_cast<long long>(mesh.edges.size() / 2));
    for (const std::int32_t value : mesh.edges)
        p.integer(90, value);
    p.integer(95, static_cast<long long>(mesh.creases.size()));
    for (const double crease : mesh.creases)
        p.real(140, crease);
    p.integer(90, 0); // no overridden subentity properties
    return record;
}

// The place entities go to, as importDwgEntity adds them, and the id of the
// last one there (-1 before the first).
struct Place {
    // For a block this is still model space, and blockId tells the two apart; kSpaceItself means
    // the entities of the space proper.
    const EntitySpace* space = nullptr;
    std::int32_t blockId = CarriedRecords::kSpaceItself;
    std::int32_t lastId = -1;
};

Place placeOf(const DwgConvertContext& c, const mmBlock* block)
{
    // The block takes precedence over a layout in the context.
    if (block)
        return {&c.drawing.model, block->blockId, block->entities.empty() ? -1 : block->entities.back()->id};
    // The cast gives both branches the same type, so the reference binds to the space itself and
    // no copy is made.
    const EntitySpace& space = c.layout ? static_cast<const EntitySpace&>(*c.layout) : c.drawing.model;
    return {&space, CarriedRecords::kSpaceItself, space.entities.empty() ? -1 : space.entities.back()->id};
}

// Collects the ATTRIBs in the order the file lists them. The type filter drops other owned
// objects, and an INSERT that did not decode or has no attributes gives an empty list.
std::vector<const DwgObject*> attributesOf(const DwgObject& insert, const DwgDrawing& dwg)
{
    const DwgInsert* data = insert.as<DwgInsert>();
    if (!data || !data->hasAttributes)
        return {};
    std::vector<const DwgObject*> attributes;
    for (const DwgObject* object :
         dwgOwnedEntities(dwg, data->firstAttribute, data->lastAttribute, data->ownedAttributes))
        if (object->type == DwgTypeAttrib)
            attributes.push_back(object);
    return attributes;
}

} // namespace

// Returns an empty name instead of a default, so the caller can tell a missing entry and choose
// its own fallback.
std::wstring dwgTextStyleName(const DwgDrawing& dwg, DwgHandle style)
{
    const DwgTextStyle* entry = dwg.findAs<DwgTextStyle>(style);
    return entry ? entry->entry.name : std::wstring();
}

// Exactly one builder runs. An ATTRIB decodes to the same type as an ATTDEF but fails the type
// test, falls through the chain and returns false, because it travels with its INSERT. The record
// is added to the drawing after the chain, so a false return leaves the drawing unchanged.
bool carryDwgEntity(const DwgObject& object, DwgConvertContext& c, mmBlock* block)
{
    CarriedRecord record;
    if (const DwgAttribute* attribute = object.type == DwgTypeAttdef ? object.as<DwgAttribute>() : nullptr)
        record = attributeRecord(object, *attribute, c);
    else if (const DwgRay* ray = object.as<DwgRay>())
        record = rayRecord(object, *ray, c);
    else if (const DwgTolerance* tolerance = object.as<DwgTolerance>())
        record = toleranceRecord(object, *tolerance, c);
    else if (const DwgLeader* leader = object.as<DwgLeader>())
        record = leaderRecord(object, *leader, c);
    else if (const DwgModelerGeometry* geometry = object.as<DwgModelerGeometry>())
        record = modelerRecord(object, *geometry, c);
    else if (const DwgWipeout* wipeout = object.as<DwgWipeout>())
        record = wipeoutRecord(object, *wipeout, c);
    else if (const DwgLight* light = object.as<DwgLight>())
        record = lightRecord(object, *light, c);
    else if (const DwgMesh* mesh = object.as<DwgMesh>())
        record = meshRecord(object, *mesh, c);
    else if (const DwgOleFrame* frame = object.as<DwgOleFrame>()) {
        if (!oleFrameRecord(object, *frame, c, record))
            return false;
    } else if (const DwgMline* mline = object.as<DwgMline>(); !mline || !mlineRecord(object, *mline, c, record))
        return false;
    // Extended data follows an entity's own groups in DXF, so it is appended after the builder has
    // finished.
    if (c.keepsFileObjects) {
        const std::vector<CarriedPair> data = dwgOtherApplicationsData(c.dwg, object.extendedData);
        record.pairs.insert(record.pairs.end(), data.begin(), data.end());
    }
    // The carried record does not join the entity list, so two carried in a row get the same
    // afterId. With entity 41 last in the place, both say 41, and their order in drawing.carried
    // keeps them apart.
    const Place place = placeOf(c, block);
    record.afterId = place.lastId;
    c.drawing.carried.add(place.space, place.blockId, std::move(record));
    c.entitiesSaved.insert(object.handle);
    return true;
}

bool carryDwgSheetViewport(const DwgObject& object, DwgConvertContext& c)
{
    // Both conditions are checked first, so placeOf below, called without a block, is sure to pick
    // the layout.
    const DwgViewport* viewport = object.as<DwgViewport>();
    if (!viewport || !c.layout)
        return false;
    CarriedRecord record = startRecord(object, "VIEWPORT", c);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbViewport");
    p.point(10, viewport->centre);
    p.real(40, viewport->width);
    p.real(41, viewport->height);
    // Status and id 1: the sheet itself, shown.
    p.integer(68, 1);
    p.integer(69, 1);
    // The view centre and height are written together or not at all.
    if (viewport->hasView) {
        p.real(12, viewport->viewCentre.x);
        p.real(22, viewport->viewCentre.y);
        p.real(45, viewport->viewHeight);
    }
    const Place place = placeOf(c, nullptr);
    record.afterId = place.lastId;
    c.drawing.carried.add(place.space, place.blockId, std::move(record));
    c.entitiesSaved.insert(object.handle);
    return true;
}

// Must run directly after the INSERT was added, since it takes the last entity of the place to be
// that INSERT. The records are pushed in file order and closed by a SEQEND.
void carryDwgAttributes(const DwgObject& insert, DwgConvertContext& c, mmBlock* block, SkippedKinds& notRead)
{
    const std::vector<const DwgObject*> attributes = attributesOf(insert, c.dwg);
    if (attributes.empty())
        return;
    const EntityList& entities = block ? block->entities
                                       : (c.layout ? static_cast<const EntitySpace&>(*c.layout) : c.drawing.model)
                                             .entities;
    mmObject* added = entities.empty() ? nullptr : entities.back().get();
    // When the last entity is no block reference there is nothing to hold the attributes, so the
    // whole group is counted and marked as not read.
    if (!added || added->typeCode != EntityTypeBlockRef) {
        notRead.add("ATTRIB", attributes.size());
        for (const DwgObject* attribute : attributes)
            c.entitiesNotRead.insert(attribute->handle);
        return;
    }
    auto& owned = static_cast<mmBlockRef&>(*added).attributes;
    for (const DwgObject* object : attributes) {
        const DwgAttribute* attribute = object->as<DwgAttribute>();
        // One attribute that did not decode is counted and skipped; the others are still carried.
        if (!attribute) {
            notRead.add("ATTRIB");
            c.entitiesNotRead.insert(object->handle);
            continue;
        }
        CarriedRecord record = attributeRecord(*object, *attribute, c);
        if (c.keepsFileObjects) {
            const std::vector<CarriedPair> data = dwgOtherApplicationsData(c.dwg, object->extendedData);
            record.pairs.insert(record.pairs.end(), data.begin(), data.end());
        }
        owned.push_back(std::move(record));
        c.entitiesSaved.insert(object->handle);
    }
    // With no attribute carried there is no sequence to end, so no SEQEND is written.
    if (owned.empty())
        return;
    // The pointer cannot be null here: attributesOf returns attributes only for an INSERT that
    // decoded.
    const DwgInsert* data = insert.as<DwgInsert>();
    const DwgObject* seqEnd = c.dwg.find(data->seqEnd);
    if (seqEnd && seqEnd->isEntity()) {
        owned.push_back(startRecord(*seqEnd, "SEQEND", c));
        c.entitiesSaved.insert(seqEnd->handle);
    } else {
        // Without a usable SEQEND in the file, one is built from the INSERT, so it gets the same
        // layer and common properties.
        owned.push_back(startRecord(insert, "SEQEND", c));
    }
    // Runs last because it works on the finished attribute list.
    static_cast<mmBlockRef&>(*added).showAttributes(&c.drawing, nullptr, 0.0f);
}

// Uses the same filter as carryDwgAttributes, so the number counted matches what would have been
// carried.
void countDwgAttributes(const DwgObject& insert, const DwgDrawing& dwg, SkippedKinds& notRead)
{
    notRead.add("ATTRIB", attributesOf(insert, dwg).size());
}
