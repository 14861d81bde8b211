/*
 * Turns the object records of a DWG file into a DwgDrawing. After the file is opened, each object
 * is checked, framed and decoded by its type, in file order, and indexed by handle. Only then are
 * the control tables looked up and, for versions before R2004, the entity chains of the blocks
 * built, because both steps find objects through that index. Damage in a record the import depends
 * on ends the decoding with a reason, while damage in other records leaves them without data. The
 * decoded drawing is then walked block by block with a cursor.
 */
#include "dwg_decode.h"

#include "dwg_common_entity.h"
#include "dwg_convert.h"
#include "dwg_decode_entities.h"
#include "dwg_decode_objects.h"
#include "dwg_decode_tables.h"
#include "dwg_file.h"
#include "dwg_object_framing.h"

#include <cstdio>
#include <string>


namespace {

// The types whose records the import reads: every entity it converts and the
// records that frame blocks, polylines and tables. These must decode, every
// other object may be passed over.
bool isDecodedType(int type)
{
    if (isSupportedDwgEntity(type) || isDwgFramingRecord(type))
        return true;
    switch (type) {
    case DwgTypeImageDef:
    case DwgTypeBlockControl:
    case DwgTypeBlockHeader:
    case DwgTypeLayerControl:
    case DwgTypeLayer:
    case DwgTypeDimStyleControl:
    case DwgTypeDimStyle:
        return true;
    default:
        return false;
    }
}

// Decodes into a local record and moves it into the object only on success, so object.data never
// holds a half-read record. After a failure it keeps the value it had. The Record type also fixes
// which alternative of data is set.
template <class Record, class Decode>
bool decodeInto(DwgObject& object, Decode&& decode)
{
    Record record;
    if (!decode(record))
        return false;
    object.data = std::move(record);
    return true;
}

// The result says whether the drawing can go on, not whether data was read. Cases that return
// decodeInto's result make a failure fatal; cases that ignore it and return true leave an entity
// with its common data but no record. A new case has to choose between the two on purpose.
bool decodeEntityData(DwgObjectStreams& s, DwgObject& object)
{
    DwgEntityCommon& c = object.entity;
    switch (object.type) {
    case DwgTypeText:
        return decodeInto<DwgText>(object, [&](DwgText& r) { return decodeDwgText(s, c, r); });
    case DwgTypeBlock:
        return decodeInto<DwgBlockEntity>(object, [&](DwgBlockEntity& r) { return decodeDwgBlockEntity(s, r); });
    // Nothing beyond the common data is read, so there is nothing here that can fail.
    case DwgTypeEndblk:
        return true;
    case DwgTypeSeqend:
        // An empty record, so that the data itself shows what the object is; the streams are not
        // read further.
        object.data = DwgSeqEnd{};
        return true;
    case DwgTypeInsert:
        return decodeInto<DwgInsert>(object, [&](DwgInsert& r) { return decodeDwgInsert(s, c, r); });
    case DwgTypeVertex2d:
        return decodeInto<DwgVertex2D>(object, [&](DwgVertex2D& r) { return decodeDwgVertex2D(s, r); });
    case DwgTypePolyline2d:
        return decodeInto<DwgPolyline2D>(object, [&](DwgPolyline2D& r) { return decodeDwgPolyline2D(s, c, r); });
    case DwgTypeArc:
        return decodeInto<DwgArc>(object, [&](DwgArc& r) { return decodeDwgArc(s, c, r); });
    case DwgTypeCircle:
        return decodeInto<DwgCircle>(object, [&](DwgCircle& r) { return decodeDwgCircle(s, c, r); });
    case DwgTypeLine:
        return decodeInto<DwgLine>(object, [&](DwgLine& r) { return decodeDwgLine(s, c, r); });
    case DwgTypeDimensionOrdinate:
    case DwgTypeDimensionLinear:
    case DwgTypeDimensionAligned:
    case DwgTypeDimensionAngular3Pt:
    case DwgTypeDimensionAngular2Line:
    case DwgTypeDimensionRadius:
    case DwgTypeDimensionDiameter:
        // Seven dimension types share one record. The type goes to the decoder, and object.type
        // remains what tells the kinds apart later.
        return decodeInto<DwgDimension>(
            object, [&](DwgDimension& r) { return decodeDwgDimension(s, object.type, c, r); });
    case DwgTypePoint:
        return decodeInto<DwgPointEntity>(object, [&](DwgPointEntity& r) { return decodeDwgPoint(s, c, r); });
    case DwgTypeSpline:
        return decodeInto<DwgSpline>(object, [&](DwgSpline& r) { return decodeDwgSpline(s, r); });
    case DwgTypeMText:
        return decodeInto<DwgMText>(object, [&](DwgMText& r) { return decodeDwgMText(s, c, r); });
    case DwgTypeLwPolyline:
        return decodeInto<DwgLwPolyline>(object, [&](DwgLwPolyline& r) { return decodeDwgLwPolyline(s, c, r); });
    case DwgTypeHatch:
        return decodeInto<DwgHatch>(object, [&](DwgHatch& r) { return decodeDwgHatch(s, c, r); });
    case DwgTypeEllipse:
        return decodeInto<DwgEllipse>(object, [&](DwgEllipse& r) { return decodeDwgEllipse(s, c, r); });
    case DwgTypePolyline3d:
        return decodeInto<DwgPolyline3D>(object, [&](DwgPolyline3D& r) { return decodeDwgPolyline3D(s, r); });
    case DwgTypePolylinePface:
        return decodeInto<DwgPolyface>(object, [&](DwgPolyface& r) { return decodeDwgPolyface(s, r); });
    case DwgTypePolylineMesh:
        return decodeInto<DwgPolyMesh>(object, [&](DwgPolyMesh& r) { return decodeDwgPolyMesh(s, r); });
    case DwgTypeVertex3d:
    case DwgTypeVertexMesh:
    case DwgTypeVertexPface:
        // The three vertex types give the same record, so code that gathers vertices must compare
        // object.type as well.
        return decodeInto<DwgVertex3D>(object, [&](DwgVertex3D& r) { return decodeDwgVertex3D(s, r); });
    case DwgTypeVertexPfaceFace:
        return decodeInto<DwgFaceVertices>(object,
                                           [&](DwgFaceVertices& r) { return decodeDwgFaceVertices(s, r); });
    case DwgTypeFace3d:
        return decodeInto<DwgFace>(object, [&](DwgFace& r) { return decodeDwgFace(s, r); });
    case DwgTypeViewport:
        return decodeInto<DwgViewport>(object, [&](DwgViewport& r) { return decodeDwgViewport(s, r); });
    case DwgTypeImage:
        return decodeInto<DwgImage>(object, [&](DwgImage& r) { return decodeDwgImage(s, r); });
    // Kinds only carried: one that does not decode is not read, the file still opens.
    case DwgTypeAttrib:
    case DwgTypeAttdef:
        decodeInto<DwgAttribute>(object,
                                 [&](DwgAttribute& r) { return decodeDwgAttribute(s, object.type, c, r); });
        return true;
    case DwgTypeSolid:
    case DwgTypeTrace:
        decodeInto<DwgSolid>(object, [&](DwgSolid& r) { return decodeDwgSolid(s, c, r); });
        return true;
    case DwgTypeRay:
    case DwgTypeXline:
        decodeInto<DwgRay>(object, [&](DwgRay& r) { return decodeDwgRay(s, r); });
        return true;
    case DwgTypeLeader:
        decodeInto<DwgLeader>(object, [&](DwgLeader& r) { return decodeDwgLeader(s, c, r); });
        return true;
    case DwgTypeTolerance:
        decodeInto<DwgTolerance>(object, [&](DwgTolerance& r) { return decodeDwgTolerance(s, c, r); });
        return true;
    case DwgTypeMline:
        decodeInto<DwgMline>(object, [&](DwgMline& r) { return decodeDwgMline(s, c, r); });
        return true;
    case DwgTypeRegion:
    case DwgType3dSolid:
    case DwgTypeBody:
        decodeInto<DwgModelerGeometry>(object, [&](DwgModelerGeometry& r) { return decodeDwgModelerGeometry(s, r); });
        return true;
    case DwgTypeWipeout:
        decodeInto<DwgWipeout>(object, [&](DwgWipeout& r) { return decodeDwgWipeout(s, r); });
        return true;
    case DwgTypeOle2Frame:
        decodeInto<DwgOleFrame>(object, [&](DwgOleFrame& r) { return decodeDwgOleFrame(s, r); });
        return true;
    case DwgTypeLight:
        decodeInto<DwgLight>(object, [&](DwgLight& r) { return decodeDwgLight(s, r); });
        return true;
    case DwgTypeMesh:
        decodeInto<DwgMesh>(object, [&](DwgMesh& r) { return decodeDwgMesh(s, r); });
        return true;
    default:
        // An entity type without a case is accepted: its common data stays, its own data is left
        // unset.
        return true;
    }
}

// Follows the same rule as decodeEntityData: a returned decodeInto result can fail the whole
// drawing, an ignored one cannot.
bool decodeObjectData(DwgObjectStreams& s, DwgObject& object)
{
    switch (object.type) {
    case DwgTypeBlockControl:
    case DwgTypeLayerControl:
    case DwgTypeDimStyleControl:
        // These three tables are fatal when damaged because decodeAll cannot finish without them.
        // The text style table below uses the same decoder but is optional.
        return decodeInto<DwgTableControl>(
            object, [&](DwgTableControl& r) { return decodeDwgTableControl(s, object.type, r); });
    // Without its text styles the file still opens; its texts name none.
    case DwgTypeStyleControl:
        decodeInto<DwgTableControl>(object,
                                    [&](DwgTableControl& r) { return decodeDwgTableControl(s, object.type, r); });
        return true;
    case DwgTypeStyle:
        decodeInto<DwgTextStyle>(object, [&](DwgTextStyle& r) { return decodeDwgTextStyle(s, r); });
        return true;
    // Without it the entities of the linetype go by layer.
    case DwgTypeLinetype:
        decodeInto<DwgLinetype>(object, [&](DwgLinetype& r) { return decodeDwgLinetype(s, r); });
        return true;
    // Without its name the extended data of the application is not read.
    case DwgTypeAppId:
        decodeInto<DwgAppId>(object, [&](DwgAppId& r) { return decodeDwgAppId(s, r); });
        return true;
    // Without its name the entry's extended data is named, not carried.
    case DwgTypeVport:
        decodeInto<DwgVportEntry>(object, [&](DwgVportEntry& r) { return decodeDwgVportEntry(s, r); });
        return true;
    case DwgTypeBlockHeader:
        return decodeInto<DwgBlockHeader>(object, [&](DwgBlockHeader& r) { return decodeDwgBlockHeader(s, r); });
    case DwgTypeLayer:
        return decodeInto<DwgLayer>(object, [&](DwgLayer& r) { return decodeDwgLayer(s, r); });
    case DwgTypeDimStyle:
        return decodeInto<DwgDimStyle>(object, [&](DwgDimStyle& r) { return decodeDwgDimStyle(s, r); });
    case DwgTypeImageDef:
        return decodeInto<DwgImageDef>(object, [&](DwgImageDef& r) { return decodeDwgImageDef(s, r); });
    case DwgTypeLayout:
        // A layout that does not decode leaves its tab unnamed; the file still opens.
        decodeInto<DwgLayout>(object, [&](DwgLayout& r) { return decodeDwgLayout(s, r); });
        return true;
    case DwgTypeDbColor:
        // Without it an entity of the colour keeps its palette index.
        decodeInto<DwgBookColor>(object, [&](DwgBookColor& r) { return decodeDwgBookColor(s, r); });
        return true;
    case DwgTypeMlineStyle:
        // Without its name the multilines of the style are not read.
        decodeInto<DwgMlineStyle>(object, [&](DwgMlineStyle& r) { return decodeDwgMlineStyle(s, r); });
        return true;
    // Carried for the save; one that does not decode is named after the open.
    case DwgTypeView:
        decodeInto<DwgView>(object, [&](DwgView& r) { return decodeDwgView(s, r); });
        return true;
    case DwgTypeUcs:
        decodeInto<DwgUcs>(object, [&](DwgUcs& r) { return decodeDwgUcs(s, r); });
        return true;
    case DwgTypeDictionary:
    case DwgTypeDictionaryWithDefault:
        decodeInto<DwgDictionary>(object, [&](DwgDictionary& r) {
            // Has to be set before the decoder runs: decodeDwgDictionary receives only the streams
            // and the record, so this flag is how it can tell the two dictionary types apart.
            r.withDefault = object.type == DwgTypeDictionaryWithDefault;
            return decodeDwgDictionary(s, r);
        });
        return true;
    case DwgTypeXRecord:
        decodeInto<DwgXRecord>(object, [&](DwgXRecord& r) { return decodeDwgXRecord(s, r); });
        return true;
    case DwgTypeDictionaryVariable:
        decodeInto<DwgDictionaryVariable>(
            object, [&](DwgDictionaryVariable& r) { return decodeDwgDictionaryVariable(s, r); });
        return true;
    case DwgTypeScale:
        decodeInto<DwgScale>(object, [&](DwgScale& r) { return decodeDwgScale(s, r); });
        return true;
    case DwgTypeMLeaderStyle:
        decodeInto<DwgMLeaderStyle>(object, [&](DwgMLeaderStyle& r) { return decodeDwgMLeaderStyle(s, r); });
        return true;
    case DwgTypeVisualStyle:
        decodeInto<DwgVisualStyle>(object, [&](DwgVisualStyle& r) { return decodeDwgVisualStyle(s, r); });
        return true;
    case DwgTypeMaterial:
        decodeInto<DwgMaterial>(object, [&](DwgMaterial& r) { return decodeDwgMaterial(s, r); });
        return true;
    case DwgTypeGroup:
        decodeInto<DwgGroup>(object, [&](DwgGroup& r) { return decodeDwgGroup(s, r); });
        return true;
    case DwgTypeSortTable:
        decodeInto<DwgSortTable>(object, [&](DwgSortTable& r) { return decodeDwgSortTable(s, r); });
        return true;
    default:
        return true;
    }
}

// A named page set-up: a class without a fixed type.
bool isPlotSettingsClass(const DwgFile& file, int type)
{
    // Classes are looked up only for type numbers from DwgTypeFirstClass on. The number must be
    // the one stored in the file, not the resolved type, since the file's own class list gives it
    // its meaning.
    const DwgClass* cls = type >= DwgTypeFirstClass ? file.classOfType(type) : nullptr;
    return cls && cls->dxfName == "PLOTSETTINGS";
}

// Decodes one object. False only when a type the import reads does not
// decode; any other object that cannot be framed is kept as undecoded.
bool decodeObject(const DwgFile& file, const DwgObjectEntry& entry, DwgObject& object)
{
    // Filled from the entry before anything is read, so an object that fails below still has a
    // handle and its types, and counts as Undecoded.
    object.handle = entry.handle;
    object.fileType = entry.type;
    object.type = entry.resolvedType;
    object.kind = DwgObjectKind::Undecoded;
    object.entityType = entry.entity;
    // Settles what a failed checksum, frame or common data means. For a required type the result
    // is false and the drawing fails; for another type it is true and the object stays Undecoded.
    // Failures in the type's own data come later and are judged by decodeEntityData and
    // decodeObjectData.
    const bool required = isDecodedType(object.type);
    if (!file.objectCrcMatches(entry))
        return !required;

    DwgObjectFrame frame;
    DwgObjectStreams streams;
    // The type read from the object must equal the one in its entry. If they differ, the fields
    // that follow would be read by the wrong layout.
    if (!readDwgObjectFrame(file.objectReader(entry), entry.entity, frame, streams) || frame.type != entry.type)
        return !required;
    // References lead to the handle the object states itself.
    object.handle = frame.handle;
    // The data of a LAYOUT or named page set-up names the printer.
    const bool plotSettings = !entry.entity && isPlotSettingsClass(file, entry.type);
    // A visual style or material is written back whole, with its data.
    const bool wholeStyle = object.type == DwgTypeVisualStyle || object.type == DwgTypeMaterial;
    // Extended data is read only for entities, table records, layouts, page set-ups and whole
    // styles. For other objects neither the data nor the damaged flag is set.
    if (entry.entity || dwgIsTableRecordType(object.type) || object.type == DwgTypeLayout || plotSettings ||
        wholeStyle) {
        DwgBitReader extendedData = streams.extendedData;
        // Damage here is not fatal: the part already read is dropped, the flag records the loss,
        // and the object's remaining data is still decoded.
        if (!readDwgExtendedData(extendedData, object.extendedData)) {
            object.extendedData.clear();
            object.extendedDataDamaged = true;
        }
    }

    // Both branches fill this, so reactors and extension dictionary are moved to the object in one
    // place after them.
    DwgCommonReferences references;
    if (entry.entity) {
        if (!readDwgEntityCommon(streams, object.entity, references))
            return !required;
        // The kind changes only once the common data has been read, so anything not Undecoded has
        // a valid owner field and references taken from the file.
        object.kind = DwgObjectKind::Entity;
        object.owner = object.entity.owner;
    } else {
        if (!readDwgObjectCommon(streams, object.owner, references))
            return !required;
        object.kind = DwgObjectKind::Object;
    }
    object.reactors = std::move(references.reactors);
    object.extensionDictionary = references.extensionDictionary;
    // A page set-up is known by its class name and has no case in decodeObjectData, so it is
    // decoded here, before the dispatch.
    if (plotSettings) {
        // One that does not decode is named after the open.
        decodeInto<DwgPlotSettings>(object, [&](DwgPlotSettings& r) { return decodeDwgPlotSettings(streams, r); });
        return true;
    }
    return entry.entity ? decodeEntityData(streams, object) : decodeObjectData(streams, object);
}

// The control object the header names, else the first of its type.
const DwgObject* findControlObject(const DwgDrawing& drawing, DwgHandle handle, int type)
{
    // The handle from the header counts only if it leads to an object of the right type; otherwise
    // the scan below takes over.
    const DwgObject* object = drawing.find(handle);
    if (object && object->type == type)
        return object;
    // Candidates are judged by type alone, so the one found may have no decoded data.
    for (const DwgObject& candidate : drawing.objects)
        if (candidate.type == type)
            return &candidate;
    return nullptr;
}

// Gives null both when no control object exists and when the one found holds no DwgTableControl.
// For the text styles the second can happen, because their table is allowed not to decode.
const DwgTableControl* findControl(const DwgDrawing& drawing, DwgHandle handle, int type)
{
    const DwgObject* object = findControlObject(drawing, handle, type);
    return object ? object->as<DwgTableControl>() : nullptr;
}

// R13 to R2000 keep a block's entities as a chain from its first to its last
// entity: each entity names the next one, or (no links) the next one is the
// object after it in the file. The walk ends at the last entity, at a
// missing object, or at an object already in a chain: chains of a sound
// file do not share objects, so no walk repeats and all of them together
// take at most one step per object.
std::vector<DwgHandle> chainOfBlock(const DwgDrawing& drawing, const DwgBlockHeader& header,
                                    std::vector<bool>& inChain)
{
    std::vector<DwgHandle> chain;
    // For objects at positions 5, 6 and 7 without links, with 5 as first and 7 as last entity, the
    // walk gives 5, 6, 7. If the first handle leads to no object, the chain is empty.
    const DwgObject* current = drawing.find(header.firstEntity);
    while (current && !inChain[current->index]) {
        inChain[current->index] = true;
        chain.push_back(current->handle);
        // Tested after the handle is added, so the last entity belongs to the chain.
        if (current->handle == header.lastEntity)
            break;
        const DwgObject* linked = nullptr;
        if (current->isEntity() && !current->entity.noLinks)
            linked = drawing.find(current->entity.nextEntity);
        // A next handle that leads to no object is treated like an entity without links: the walk
        // goes on with the following object in the file.
        if (linked)
            current = linked;
        else if (current->index + 1 < drawing.objects.size())
            current = &drawing.objects[current->index + 1];
        else
            current = nullptr;
    }
    return chain;
}

bool decodeAll(const DwgFile& file, DwgDrawing& drawing, std::string& failure)
{
    drawing.classes = file.classes();
    const std::vector<DwgObjectEntry>& entries = file.objects();
    // Sized once before the loop, so an object's position equals that of its entry and pointers
    // into the list stay valid while the tables and chains are worked out.
    drawing.objects.resize(entries.size());
    drawing.indexByHandle.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        DwgObject& object = drawing.objects[i];
        object.index = i;
        if (!decodeObject(file, entries[i], object)) {
            // 24 characters hold the 16 hex digits of a 64-bit handle and the closing zero.
            char handle[24];
            std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(entries[i].handle));
            failure = std::string("its object of handle ") + handle + " is damaged";
            return false;
        }
        // Uses the handle the object has after decoding, which may differ from the entry's. If a
        // handle occurs twice, emplace keeps the first object; the second stays in the list but is
        // not found by handle.
        drawing.indexByHandle.emplace(object.handle, i);
    }

    const DwgHeaderHandles& header = file.headerHandles();
    const DwgTableControl* blocks = findControl(drawing, header.blockControl, DwgTypeBlockControl);
    const DwgTableControl* layers = findControl(drawing, header.layerControl, DwgTypeLayerControl);
    const DwgTableControl* styles = findControl(drawing, header.dimStyleControl, DwgTypeDimStyleControl);
    if (!blocks || !layers || !styles) {
        failure = "its block, layer or dimension style table is missing";
        return false;
    }
    drawing.blockControl = *blocks;
    drawing.layerControl = *layers;
    // The lookup cannot give null here: findControl has already found an object for the same
    // handle and type.
    drawing.layerTable = findControlObject(drawing, header.layerControl, DwgTypeLayerControl)->handle;
    drawing.dimStyleControl = *styles;
    // Optional, unlike the three tables above: without it styleControl keeps its default.
    if (const DwgTableControl* textStyles = findControl(drawing, header.styleControl, DwgTypeStyleControl))
        drawing.styleControl = *textStyles;
    drawing.pdMode = header.pdMode;
    drawing.currentLayer = header.currentLayer;
    drawing.currentDimStyle = header.currentDimStyle;
    drawing.namedObjects = header.namedObjectsDictionary;
    drawing.ltScale = header.ltScale;
    drawing.insUnits = header.insUnits;
    drawing.measurement = header.measurement;
    drawing.headerVariables = header.variables;
    // The block table's own handle has priority, and the one from the header fills in only when it
    // is 0. The paper space below follows the same rule.
    if (drawing.blockControl.modelSpace == 0)
        drawing.blockControl.modelSpace = header.modelSpaceBlock;
    if (drawing.blockControl.paperSpace == 0)
        drawing.blockControl.paperSpace = header.paperSpaceBlock;

    if (!dwgIsR2004OrLater(drawing.version)) {
        // One set of marks serves all blocks, so an object taken by an earlier block ends the walk
        // of a later one. The loop must come after every object is decoded, since a walk needs the
        // links and handles of objects further on in the file. From R2004 on, ownedEntities is
        // left as the decoder filled it.
        std::vector<bool> inChain(drawing.objects.size(), false);
        for (DwgObject& object : drawing.objects) {
            if (auto* blockHeader = std::get_if<DwgBlockHeader>(&object.data))
                blockHeader->ownedEntities = chainOfBlock(drawing, *blockHeader, inChain);
        }
    }
    return true;
}

} // namespace

// Returns false with a reason, if one is asked for, when the drawing cannot be used. After a
// failure in decodeAll the drawing is empty apart from its version, version code and code page.
bool decodeDwgDrawing(const DwgFile& file, DwgDrawing& drawing, std::string* failure)
{
    // Clears a drawing that was used before, so nothing of an earlier file remains beside the new
    // values.
    drawing = DwgDrawing{};
    drawing.version = file.version();
    drawing.versionCode = file.versionCode();
    drawing.codePage = file.codePage();
    drawing.fileSize = file.fileSize();
    drawing.objectsLost = file.lostObjects();
    drawing.objectMapCut = file.objectMapCut();
    drawing.lostParts = file.lostParts();
    drawing.summaryInfo = file.summaryInfo();
    drawing.summaryInfoNotFound = file.summaryInfoNotFound();
    // Stands for the early return only; decodeAll puts its own reason here each time it returns
    // false.
    std::string why = "it holds no objects";
    if (!dwgVersionDecodable(drawing.version) || file.objects().empty()) {
        if (failure)
            *failure = std::move(why);
        return false;
    }
    if (decodeAll(file, drawing, why))
        return true;
    if (failure)
        *failure = std::move(why);
    // Decoding may have stopped halfway, so the partly filled drawing is thrown away. These three
    // values are saved first because the reset clears them as well.
    const DwgVersion version = drawing.version;
    const int code = drawing.versionCode;
    const int codePage = drawing.codePage;
    drawing = DwgDrawing{};
    drawing.version = version;
    drawing.versionCode = code;
    drawing.codePage = codePage;
    return false;
}

// Returns 0 on success and -1 on failure. The failure text comes from the file when it does not
// open and from decodeDwgDrawing after that.
int ReadDwgFile(const std::filesystem::path& path, DwgDrawing& drawing, std::string* failure)
{
    drawing = DwgDrawing{};
    DwgFile file;
    const bool opened = file.openFile(path.string());
    // Copied before the result of opening is checked, so the caller can see the version fields
    // even for a file that did not open.
    drawing.version = file.version();
    drawing.versionCode = file.versionCode();
    if (!opened) {
        if (failure)
            *failure = file.failure();
        return -1;
    }
    return decodeDwgDrawing(file, drawing, failure) ? 0 : -1;
}

namespace {

// The entry under the cursor or, when it leads to no object, the next one
// that does.
const DwgObject* ownedFromCursor(const DwgDrawing& drawing, const DwgObject& blockHeader, DwgOwnedCursor& cursor)
{
    const DwgBlockHeader* header = blockHeader.as<DwgBlockHeader>();
    if (!header)
        return nullptr;
    // The cursor stops on the entry it returns, not after it, so the caller has to advance it
    // before asking again. At the end it stays at or beyond the size, and further calls keep
    // giving null.
    for (; cursor.position < header->ownedEntities.size(); ++cursor.position) {
        if (const DwgObject* object = drawing.find(header->ownedEntities[cursor.position]))
            return object;
    }
    return nullptr;
}

} // namespace

// Starts a walk over a block's entities by resetting the cursor. It has to come before
// nextOwnedEntity, with the same block header for both.
const DwgObject* firstOwnedEntity(const DwgDrawing& drawing, const DwgObject& blockHeader, DwgOwnedCursor& cursor)
{
    cursor = DwgOwnedCursor{};
    return ownedFromCursor(drawing, blockHeader, cursor);
}

const DwgObject* nextOwnedEntity(const DwgDrawing& drawing, const DwgObject& blockHeader, const DwgObject&,
                                 DwgOwnedCursor& cursor)
{
    // Progress is kept in the cursor alone; the entity passed in is not used. With handles A, B, C
    // where B leads to no object, the first call gives A at position 0, the next one skips 1 and
    // gives C at 2, and the one after that gives null.
    ++cursor.position;
    return ownedFromCursor(drawing, blockHeader, cursor);
}
