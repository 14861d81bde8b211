/*
 * Builds the rows of a property grid from the active selection and fills them with the selected
 * entities' values. A refresh first builds the rows: the general ones, then the sections a static
 * table lists for the entity type, then the entity's own extension data. It then writes the
 * values, either of the single entity or of a group of one kind, where differing rows are marked
 * as varying. The two steps meet in rowIds, which maps a row name to the grid's item id and holds
 * -1 for a row that is absent, so the build has to run before any fill. The colour list, the layer
 * list and the index calculations share one order and must be changed together.
 */
#include "properties_palette.h"

#include "arc.h"
#include "arc_measure.h"
#include "block_ref.h"
#include "circle.h"
#include "color_palette.h"
#include "dimension.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "hatch.h"
#include "linetype_table.h"
#include "mtext.h"
#include "object.h"
#include "poly_mesh.h"
#include "polyline.h"
#include "polyline3d.h"
#include "raster_image.h"
#include "spline.h"
#include "text.h"
#include "viewport.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Stands in for a value that differs within the selection, and for the type text when the selected
// entities are not of one kind.
const std::wstring VariesText = L"***VARIES***";

// Selects the Add call and the number format in addTypeSections. Double4 and Double2 differ in
// decimals alone, Integer and IntegerD in whether a format is passed.
enum RowKind { Double4, Double2, Integer, IntegerD, Text, NoYes, File, Custom };

// One table line: which slot of rowIds receives the item id, and how the item is created. The
// label is a bare pointer, so it must point to text that lives as long as the tables, as the
// literals here do.
struct RowLayout {
    PaletteRow row;
    const wchar_t* label;
    RowKind kind;
    // Passed on to the grid for all kinds but File and Custom, whose Add calls take no such
    // argument.
    bool editable;
};

struct SectionLayout {
    const wchar_t* name;
    std::vector<RowLayout> rows;
};

const RowLayout Description{RowDescription, L"Description", Text, true};
// Copied into the tables of sectionsOf. It must stay below Description, because objects in one
// source file are initialized in the order they are defined.
const SectionLayout MiscDescription{L"Misc", {Description}};

// Gives the sections and rows for a type code, in display order. The tables are function statics
// built on the first call, so the returned reference stays valid afterwards. A type without a
// table, such as a poly mesh, gets an empty list and thus shows general rows and extension data
// alone.
const std::vector<SectionLayout>& sectionsOf(int typeCode)
{
    static const std::vector<SectionLayout> none;
    static const std::vector<SectionLayout> point{
        {L"Geometry",
         {{RowVertexX, L"Vertex X", Double4, true}, {RowVertexY, L"Vertex Y", Double4, true},
          {RowVertexZ, L"Vertex Z", Double4, true}}},
        MiscDescription};
    static const std::vector<SectionLayout> circle{
        {L"Geometry",
         {{RowCenterX, L"Center X", Double4, true}, {RowCenterY, L"Center Y", Double4, true},
          {RowRadius, L"Radius", Double4, true}}},
        MiscDescription};
    static const std::vector<SectionLayout> arc{
        {L"Geometry",
         {{RowCenterX, L"Center X", Double4, true}, {RowCenterY, L"Center Y", Double4, true},
          {RowRadius, L"Radius", Double4, true}, {RowStartAngle, L"Start angle", Double4, true},
          {RowEndAngle, L"End angle", Double4, true}}},
        MiscDescription};
    static const std::vector<SectionLayout> ellipse{
        {L"Geometry",
         {{RowCenterX, L"Center X", Double4, true}, {RowCenterY, L"Center Y", Double4, true},
          {RowRadiusMajor, L"Radius Major", Double4, true}, {RowRadiusMinor, L"Radius Minor", Double4, true},
          {RowStartAngle, L"Start angle", Double4, true}, {RowEndAngle, L"End angle", Double4, true}}},
        MiscDescription};
    static const std::vector<SectionLayout> line{
        {L"Geometry",
         {{RowStartX, L"Start X", Double4, true}, {RowStartY, L"Start Y", Double4, true},
          {RowStartZ, L"Start Z", Double4, true}, {RowEndX, L"End X", Double4, true},
          {RowEndY, L"End Y", Double4, true}, {RowEndZ, L"End Z", Double4, true},
          {RowLength, L"Length", Double4, false}}},
        MiscDescription};
    // Shared by the three vertex-list types below and copied into them, so it has to be declared
    // first.
    static const SectionLayout closedMisc{L"Misc", {{RowIsClosed, L"IsClosed", NoYes, true}, Description}};
    // There is no Vertex Z row here, unlike in the 3D table, so rowIds[RowVertexZ] stays -1 while
    // a plain polyline is shown.
    static const std::vector<SectionLayout> polyline{
        {L"Geometry",
         {{RowVertex, L"Vertex", Integer, true}, {RowVertexX, L"Vertex X", Double4, true},
          {RowVertexY, L"Vertex Y", Double4, true}, {RowLength, L"Length", Double4, false},
          {RowArea, L"Area", Double4, false}}},
        closedMisc};
    static const std::vector<SectionLayout> polyline3d{
        {L"Geometry",
         {{RowVertex, L"Vertex", Integer, true}, {RowVertexX, L"Vertex X", Double4, true},
          {RowVertexY, L"Vertex Y", Double4, true}, {RowVertexZ, L"Vertex Z", Double4, true},
          {RowLength, L"Length", Double4, false}, {RowArea, L"Area", Double4, false}}},
        closedMisc};
    static const std::vector<SectionLayout> spline{
        {L"Geometry",
         {{RowVertex, L"Vertex", Integer, true}, {RowVertexX, L"Vertex X", Double4, true},
          {RowVertexY, L"Vertex Y", Double4, true}, {RowVertexZ, L"Vertex Z", Double4, true},
          {RowPolynomialOrder, L"Polynomial order", Integer, false}, {RowLength, L"Length", Double4, false},
          {RowArea, L"Area", Double4, false}}},
        closedMisc};
    static const std::vector<SectionLayout> raster{
        {L"Geometry",
         {{RowPositionX, L"Position X", Double4, true}, {RowPositionY, L"Position Y", Double4, true},
          {RowWidth, L"Width", IntegerD, false}, {RowHeight, L"Height", IntegerD, false},
          {RowScale, L"Scale", Double4, true}}},
        {L"Misc", {{RowName, L"Name", Text, false}, {RowFilePath, L"File path", File, true}}}};
    static const std::vector<SectionLayout> blockRef{
        {L"Geometry",
         {{RowPositionX, L"Position X", Double4, true}, {RowPositionY, L"Position Y", Double4, true},
          {RowPositionZ, L"Position Z", Double4, true}, {RowScaleX, L"Scale X", Double4, true},
          {RowScaleY, L"Scale Y", Double4, true}}},
        {L"Misc",
         {{RowName, L"Name", Text, false}, {RowRotation, L"Rotation", Double4, true},
          {RowAnnotative, L"Annotative", Text, false}}}};
    static const std::vector<SectionLayout> hatch{
        {L"Pattern",
         {{RowPattern, L"Name", Custom, true}, {RowPatternDescription, L"Description", Text, false},
          {RowAngle, L"Angle", Double2, true}, {RowScale, L"Scale", Double2, true}}}};
    // Text and MText show the same rows under different section names, and fillValues handles both
    // in one case. A row added here appears for both.
    static const std::vector<RowLayout> textRows{
        {RowContents, L"Contents", Text, true}, {RowHeight, L"Height", Double4, true},
        {RowPositionX, L"Position X", Double4, true}, {RowPositionY, L"Position Y", Double4, true},
        {RowRotation, L"Rotation", Double4, true}};
    static const std::vector<SectionLayout> text{{L"Text", textRows}};
    static const std::vector<SectionLayout> mtext{{L"MText", textRows}};
    static const std::vector<SectionLayout> dimension{
        {L"Dimension",
         {{RowDimStyle, L"Dim Style", Text, false}, {RowDef1X, L"Def.point1 X", Double4, false},
          {RowDef1Y, L"Def.point1 Y", Double4, false}, {RowDef2X, L"Def.point2 X", Double4, false},
          {RowDef2Y, L"Def.point2 Y", Double4, false}, {RowMeasurement, L"Measurment", Text, false}}}};

    // What the viewport shows of model space, as zooming in it sets it.
    static const std::vector<SectionLayout> viewport{
        {L"View",
         {{RowViewCenterX, L"View center X", Double4, true}, {RowViewCenterY, L"View center Y", Double4, true},
          {RowViewHeight, L"View height", Double4, true}, {RowPlotScale, L"Scale", Double4, true}}}};

    switch (typeCode) {
    case EntityTypePoint: return point;
    case EntityTypeCircle: return circle;
    case EntityTypeArc: return arc;
    case EntityTypeEllipse: return ellipse;
    case EntityTypeLine: return line;
    case EntityTypePolyline: return polyline;
    case EntityType3DPolyline: return polyline3d;
    case EntityTypeSpline: return spline;
    case EntityTypeRasterImage: return raster;
    case EntityTypeBlockRef: return blockRef;
    case EntityTypeHatch: return hatch;
    case EntityTypeText: return text;
    case EntityTypeMText: return mtext;
    case EntityTypeDimension: return dimension;
    case EntityTypeViewport: return viewport;
    default: return none;
    }
}

// The display name of an entity's type. The group flag changes one name: a raster image is "Raster
// Image" alone but "Image" in a counted group.
std::wstring typeName(const mmObject& entity, bool group)
{
    switch (entity.typeCode) {
    case EntityTypePoint: return L"Point";
    case EntityTypeCircle: return L"Circle";
    case EntityTypeArc: return L"Arc";
    case EntityTypeEllipse: return L"Ellipse";
    case EntityTypeLine: return L"Line";
    case EntityTypePolyline: return L"Polyline";
    case EntityType3DPolyline: return L"3D Polyline";
    case EntityTypePolyMesh: {
        const auto& mesh = static_cast<const mmPolyMesh&>(entity);
        // The filled kind is tested first, so singleFace decides between "3D Face" and "Polygon
        // Mesh" just for meshes that are neither solid nor trace.
        switch (mesh.filledKind) {
        case mmPolyMesh::FilledSolid: return L"Solid";
        case mmPolyMesh::FilledTrace: return L"Trace";
        default: return mesh.singleFace ? L"3D Face" : L"Polygon Mesh";
        }
    }
    case EntityTypeSpline: return L"Spline";
    case EntityTypeRasterImage: return group ? L"Image" : L"Raster Image";
    case EntityTypeBlockRef: return L"Block Reference";
    case EntityTypeHatch: return L"Hatch";
    case EntityTypeText: return L"Text";
    case EntityTypeMText: return L"MText";
    case EntityTypeViewport: return L"Viewport";
    case EntityTypeDimension: return L"Dimension";
    default: return L"Object";
    }
}

// A SOLID, a TRACE, a 3DFACE and a mesh share a type code but are named apart.
bool sameKind(const mmObject& a, const mmObject& b)
{
    if (a.typeCode != b.typeCode)
        return false;
    if (a.typeCode != EntityTypePolyMesh)
        return true;
    // Both casts rely on the two checks above: the codes are equal and are that of a poly mesh.
    const auto& meshA = static_cast<const mmPolyMesh&>(a);
    const auto& meshB = static_cast<const mmPolyMesh&>(b);
    return meshA.filledKind == meshB.filledKind && meshA.singleFace == meshB.singleFace;
}

// A second condition for grouping besides the kind: entities whose keys differ are treated as a
// mixed selection. Just the first extension record is looked at. An entity without that record
// there has an empty key and so groups with others that have none.
std::wstring selectionGroupKey(const mmObject& entity)
{
    if (!entity.extData.empty() && entity.extData.front().name == L"#APPNAME")
        return entity.extData.front().stringValue;
    return {};
}

std::wstring rgbName(std::uint32_t rgb)
{
    const std::string text = formatRgb(rgb);
    // Widens character by character without decoding, which is right for plain ASCII text.
    return std::wstring(text.begin(), text.end());
}

// Tells whether any segment is an arc. fillValues then shows 0 for length and area, because its
// calculations work on the straight lines between vertices.
bool hasBulge(const mmPolyline& polyline)
{
    for (double bulge : polyline.bulges)
        if (bulge != 0.0)
            return true;
    return false;
}

// The colour list's entry an entity's colour is: 0 ByLayer, 1 ByBlock, 2..5
// the named colours; -1 for any other colour (black included, which only
// shares ByBlock's stored value).
int colorEntryOf(const mmObject& entity)
{
    // The setting is tested before the colour, so an entity set to ByLayer whose stored colour
    // happens to be red gives 0, not 2.
    if (entity.colorSetting == 256)
        return 0;
    if (entity.colorSetting == 0)
        return 1;
    // In the order of entries 2 to 5 of the colour list, with red in the low byte. A stored colour
    // of 0x00FF00 matches i = 2 and returns 4, the position of Green.
    static constexpr std::uint32_t Named[4] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF};
    for (int i = 0; i < 4; ++i)
        if (static_cast<std::uint32_t>(entity.color) == Named[i])
            return i + 2;
    return -1;
}

} // namespace

// Scans the 256 palette entries from 0 upwards, so the lowest index wins where a colour occurs
// twice. The top byte of rgb is ignored in the comparison but kept in the value returned when
// nothing matches.
int paletteColorSetting(std::uint32_t rgb)
{
    for (int i = 0; i < 256; ++i)
        if (colorIndexToRgb(i) == (rgb & 0xFFFFFF))
            return i;
    return static_cast<int>(rgb);
}

// Keeps references to the grid and the host, so both must outlive the palette.
PropertiesPalette::PropertiesPalette(PropertyGridModel& grid, PaletteHost& host) : grid_(grid), host_(host)
{
    // The member's own initializer leaves zeros, which would pass for real item ids; -1 is what
    // the fill code takes as "no such row".
    rowIds.fill(-1);
    // The callback holds this object's address. That stays right because the class can be neither
    // copied nor assigned.
    patternItem.choosePattern = [this] { return choosePatternForSelection(); };
}

// Looks the selected ids up again on each call and returns pointers to entities the space owns.
// Ids that no longer resolve are dropped, so the result can be shorter than the selection. Without
// an active space it is empty.
std::vector<mmObject*> PropertiesPalette::selectedEntities() const
{
    std::vector<mmObject*> entities;
    EntitySpace* space = host_.activeSpace();
    if (!space)
        return entities;
    entities.reserve(space->selection.ids().size());
    for (int32_t id : space->selection.ids())
        if (mmObject* entity = FindEntity(*space, id))
            entities.push_back(entity);
    return entities;
}

// Build first, then fill: buildGrid sets shownEntity and groupShown, which choose the branch
// below, and the row ids the fill writes to. With an empty or mixed selection neither branch runs,
// and what the build put in the rows stands.
void PropertiesPalette::refreshValues()
{
    // buildGrid uses the drawing without a check of its own, so this test has to come before it.
    if (!host_.drawing() || !host_.activeSpace())
        return;
    int colorIndex = 0;
    int layerIndex = 0;
    buildGrid(colorIndex, layerIndex);
    if (shownEntity)
        fillValues(*shownEntity, colorIndex, layerIndex);
    else if (groupShown)
        fillCommonValues(selectedEntities());
    // Comes after the fill because fillValues sets typeText too. The test is needed since calling
    // an empty std::function throws.
    if (typeTextChanged)
        typeTextChanged(typeText);
}

// Both results are 0 unless exactly one entity is shown. Then colorIndex is its position in the
// colour list, 0 to 6, and layerIndex its layer's position in the layer list. They are handed on
// to fillValues, not applied here.
void PropertiesPalette::buildGrid(int& colorIndex, int& layerIndex)
{
    // The ids of the previous build die with ResetContents below. Clearing them keeps rows of the
    // former entity type from being taken as present.
    rowIds.fill(-1);
    // Entry 0 is overwritten further down when one entity is shown, so its default has to be put
    // back on each build.
    colorEntryValues[0] = 256;
    colorEntryValues[1] = 0;
    DrawingData* drawing = host_.drawing();
    const std::vector<mmObject*> entities = selectedEntities();

    // Exactly one entity counts as shown; none or several give null, and the code below tells
    // those two cases apart.
    shownEntity = entities.size() == 1 ? entities.front() : nullptr;
    groupShown = false;
    colorIndex = 0;
    layerIndex = 0;
    if (shownEntity) {
        const auto layer = drawing->layers.find(shownEntity->layerId);
        const std::uint32_t layerColor = layer != drawing->layers.end() ? layer->second.color : 0;
        colorIndex = colorEntryOf(*shownEntity);
        // Entry 0 carries the colour of the shown entity's layer, or white when the entity is
        // ByBlock.
        colorEntryValues[0] = colorIndex == 1 ? 0xFFFFFF : layerColor;
    }

    grid_.ResetContents();
    const int general = grid_.AddSection(L"General");
    // The order must match what colorEntryOf returns, because its result is used directly as an
    // index into this list.
    std::vector<ColorListEntry> colors{{colorEntryValues[0], L"ByLayer"}, {colorEntryValues[1], L"ByBlock"},
                                       {colorEntryValues[2], L"Red"},     {colorEntryValues[3], L"Blue"},
                                       {colorEntryValues[4], L"Green"},   {colorEntryValues[5], L"Yellow"}};
    // A colour outside the six fixed entries gets an entry of its own at position 6. "Select..."
    // then moves from 6 to 7, so its position depends on the shown entity.
    if (shownEntity && colorIndex == -1) {
        const auto rgb = static_cast<std::uint32_t>(shownEntity->color);
        colors.push_back({rgb, rgbName(rgb)});
        colorIndex = 6;
    }
    colors.push_back({0, L"Select..."});
    rowIds[RowColor] = grid_.AddColorListItem(general, L"Color", colors);

    std::vector<std::wstring> layerNames;
    layerNames.reserve(drawing->layers.size());
    int position = 0;
    // The list follows the container's iteration order. fillSharedGeneralRows derives its index
    // with std::distance over the same container, so sorting or filtering the names here would
    // make it pick the wrong layer.
    for (const auto& [id, layer] : drawing->layers) {
        if (shownEntity && id == shownEntity->layerId)
            layerIndex = position;
        layerNames.push_back(layer.name);
        ++position;
    }
    rowIds[RowLayer] = grid_.AddComboItem(general, L"Layer", layerNames, 0, true);

    std::vector<std::wstring> lineTypes;
    for (const LineType& type : lineTypeTable())
        lineTypes.push_back(type.name);
    // The line type is set at creation because fillValues does not write this row. The setting
    // serves as the index into the table's order.
    rowIds[RowLineType] =
        grid_.AddComboItem(general, L"LineType", lineTypes, shownEntity ? shownEntity->lineTypeSetting : 0, true);
    rowIds[RowLineWidth] = grid_.AddIntegerItem(general, L"LineWidth", 1, L"", true);

    typeText = L"No selection";
    // Nothing is selected: the general rows remain with no colour chosen, and no type sections are
    // added.
    if (entities.empty()) {
        grid_.SetItemInt(rowIds[RowColor], -1);
        return;
    }

    // From here on, group is the entity whose type decides the sections: the single one, or the
    // first of several of one kind. It becomes null for a mixed selection.
    mmObject* group = shownEntity;
    if (!group) {
        group = entities.front();
        const std::wstring key = selectionGroupKey(*group);
        for (const mmObject* entity : entities)
            if (!sameKind(*entity, *group) || selectionGroupKey(*entity) != key) {
                group = nullptr;
                break;
            }
        if (group) {
            // Ample room, as the names come from the fixed list in typeName. Three circles give
            // "Circle (3)".
            wchar_t text[300];
            std::swprintf(text, 300, L"%ls (%d)", typeName(*group, true).c_str(),
                          static_cast<int>(entities.size()));
            typeText = text;
        } else {
            typeText = VariesText;
        }
        // For a mixed selection this is the sole fill of the general rows. For a group,
        // fillCommonValues calls it again, since its passes through fillValues overwrite them.
        fillSharedGeneralRows(entities);
    }
    if (group) {
        // Several entities are represented by the first: its type picks the sections and its
        // records make the extension rows.
        addTypeSections(*group);
        addExtensionData(*group);
        groupShown = !shownEntity;
    }
}

// Runs fillValues for one entity after another and compares the text each row then shows.
// Comparing text means that values whose formatted text is the same count as shared. With radii 2,
// 2 and 5, the third pass marks the Radius row as varying.
void PropertiesPalette::fillCommonValues(const std::vector<mmObject*>& entities)
{
    if (entities.empty())
        return;
    // The type's own rows alone are compared; the general rows are settled by
    // fillSharedGeneralRows. The vectors first and varies below run parallel to this one.
    std::vector<int> ids;
    for (const SectionLayout& section : sectionsOf(entities.front()->typeCode))
        for (const RowLayout& entry : section.rows)
            if (rowIds[entry.row] >= 0)
                ids.push_back(rowIds[entry.row]);
    const auto shown = [&](int id) {
        const PropertyGridItem* item = grid_.FindItem(id);
        if (!item)
            return std::wstring();
        // The pattern row keeps its value in the custom item, not in the grid item, so it has to
        // be asked for its text.
        return item->custom ? item->custom->getStringValue() : formatItemValue(*item);
    };
    // The rows are filled once per entity to read them as shown; the view
    // hears of the values only once, at the end.
    const std::wstring type = typeText;
    auto changed = std::move(grid_.changed);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly to make
    // sure nothing is called during the passes.
    grid_.changed = nullptr;
    std::vector<std::wstring> first;
    std::vector<bool> varies(ids.size(), false);
    std::size_t varying = 0;
    // Stops early once every row is known to vary, and does not start at all for a type without
    // rows.
    for (std::size_t e = 0; e < entities.size() && varying < ids.size(); ++e) {
        fillValues(*entities[e], -1, -1);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (e == 0) {
                first.push_back(shown(ids[i]));
            } else if (!varies[i] && shown(ids[i]) != first[i]) {
                varies[i] = true;
                ++varying;
            }
        }
    }
    // The grid now holds the values of the last entity read. Filling from the first again gives
    // the shared rows their value, and has to come before the marking below, which it would
    // otherwise overwrite.
    fillValues(*entities.front(), -1, -1);
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (varies[i])
            grid_.SetItemVaries(ids[i], VariesText);
    // fillValues was given -1 for colour and layer and wrote one entity's line width, so the
    // general rows must be set anew.
    fillSharedGeneralRows(entities);
    // fillValues also replaced the counted text, such as "Circle (3)", with the plain type name.
    typeText = type;
    grid_.changed = std::move(changed);
    if (grid_.changed)
        grid_.changed(false);
}

// Compares each entity with the first, so the list must not be empty. Selection indexes are set to
// -1 before a combo text is put in, as the text stands for a value that is no list entry.
void PropertiesPalette::fillSharedGeneralRows(const std::vector<mmObject*>& entities)
{
    const mmObject& first = *entities.front();
    const auto shared = [&](auto value) {
        for (const mmObject* entity : entities)
            if (value(*entity) != value(first))
                return false;
        return true;
    };
    const DrawingData* drawing = host_.drawing();
    const auto layer = drawing->layers.find(first.layerId);
    // Setting and colour must both agree. Entities with equal settings but different stored
    // colours count as varying.
    if (shared([](const mmObject& e) { return std::pair(e.colorSetting, e.color); })) {
        // The entry a single entity shows; its own RGB entry is left out.
        const int index = colorEntryOf(first);
        grid_.SetItemInt(rowIds[RowColor], index);
        if (index < 0)
            grid_.SetComboText(rowIds[RowColor], rgbName(static_cast<std::uint32_t>(first.color)));
    } else {
        grid_.SetItemInt(rowIds[RowColor], -1);
        grid_.SetComboText(rowIds[RowColor], VariesText);
    }
    if (shared([](const mmObject& e) { return e.layerId; }) && layer != drawing->layers.end()) {
        // The position in the layer container, which is also the position in the name list
        // buildGrid made from it.
        grid_.SetItemInt(rowIds[RowLayer], static_cast<int>(std::distance(drawing->layers.begin(), layer)));
    } else {
        grid_.SetItemInt(rowIds[RowLayer], -1);
        grid_.SetComboText(rowIds[RowLayer], VariesText);
    }
    if (shared([](const mmObject& e) { return e.lineTypeSetting; })) {
        grid_.SetItemInt(rowIds[RowLineType], first.lineTypeSetting);
    } else {
        grid_.SetItemInt(rowIds[RowLineType], -1);
        grid_.SetComboText(rowIds[RowLineType], VariesText);
    }
    if (shared([](const mmObject& e) { return e.lineWeight; }))
        grid_.SetItemInt(rowIds[RowLineWidth], first.lineWeight);
    else
        grid_.SetItemVaries(rowIds[RowLineWidth], VariesText);
}

// Creates the rows with starting values and records their ids; fillValues supplies the real ones.
// Since rowIds has one slot per row, a type's table must not list the same row twice.
void PropertiesPalette::addTypeSections(const mmObject& group)
{
    for (const SectionLayout& section : sectionsOf(group.typeCode)) {
        const int sectionId = grid_.AddSection(section.name);
        for (const RowLayout& entry : section.rows) {
            int id = -1;
            switch (entry.kind) {
            case Double4:
                id = grid_.AddDoubleItem(sectionId, entry.label, 0.0, L"%.4f", entry.editable);
                break;
            case Double2:
                id = grid_.AddDoubleItem(sectionId, entry.label, 0.0, L"%.2f", entry.editable);
                break;
            case Integer:
                // No code in fillValues writes the polynomial order, so the 4 given here is what a
                // spline shows. Other Integer rows start at 1.
                id = grid_.AddIntegerItem(sectionId, entry.label, entry.row == RowPolynomialOrder ? 4 : 1, L"",
                                          entry.editable);
                break;
            case IntegerD:
                id = grid_.AddIntegerItem(sectionId, entry.label, 0, L"%d", entry.editable);
                break;
            case Text:
                // The Annotative row likewise keeps its starting "No", because the block reference
                // case does not fill it.
                id = grid_.AddStringItem(sectionId, entry.label, entry.row == RowAnnotative ? L"No" : L"",
                                         entry.editable);
                break;
            case NoYes:
                id = grid_.AddComboItem(sectionId, entry.label, {L"No", L"Yes"}, 0, entry.editable);
                break;
            case File:
                id = grid_.AddFileItem(sectionId, entry.label, L"", L"Images (*.jpg;*.tif;*.bmp)|*.jpg; *.tif; *.bmp||");
                break;
            case Custom:
                // The grid receives the address of a member, so the palette has to live as long as
                // the item is in use.
                id = grid_.AddCustomItem(sectionId, entry.label, &patternItem);
                break;
            }
            rowIds[entry.row] = id;
        }
    }
}

// Takes a non-const entity because each record shown stores its new grid id, which fillValues uses
// later to find the row.
void PropertiesPalette::addExtensionData(mmObject& group)
{
    if (group.extData.empty())
        return;
    const int section = grid_.AddSection(L"Extension Data");
    for (ObjectExtData& item : group.extData) {
        // Names starting with # mark records kept off the grid, such as the one selectionGroupKey
        // reads.
        if (!item.name.empty() && item.name[0] == L'#')
            continue;
        int id = -1;
        switch (item.kind) {
        case ObjectExtData::Int:
            id = grid_.AddIntegerItem(section, item.name, item.intValue, L"%d", item.flag);
            break;
        case ObjectExtData::Long:
            id = grid_.AddInt64Item(section, item.name, item.longValue, L"%lld", item.flag);
            break;
        case ObjectExtData::Double:
            id = grid_.AddDoubleItem(section, item.name, item.doubleValue, L"%.2f", item.flag);
            break;
        case ObjectExtData::String:
            id = grid_.AddStringItem(section, item.name, item.stringValue, item.flag);
            break;
        case ObjectExtData::StringList: {
            // The combo needs an index while the record stores the chosen text. Without a match
            // the first entry is chosen; with duplicates the last wins, so "A" in A, B, A gives 2.
            int chosen = 0;
            for (std::size_t i = 0; i < item.stringList.size(); ++i)
                if (item.stringList[i] == item.stringValue)
                    chosen = static_cast<int>(i);
            id = grid_.AddComboItem(section, item.name, item.stringList, chosen, item.flag);
            break;
        }
        default:
            break;
        }
        item.itemId = id;
    }
}

// Shows one vertex of a polyline or spline. An index out of range is clamped to the list for this
// call alone, without changing currentVertex: with 4 vertices, 9 becomes 3 and -2 becomes 0. An
// entity without vertices leaves the rows as they are.
void PropertiesPalette::fillVertexRows(const mmObject& entity, int index)
{
    if (entity.vertices.count <= 0)
        return;
    // A vertex index left over from another entity shows that entity's last vertex.
    if (index >= entity.vertices.count)
        index = entity.vertices.count - 1;
    if (index < 0)
        index = 0;
    const mmPoint& v = entity.vertices[index];
    grid_.SetItemDouble(rowIds[RowVertexX], v.x);
    grid_.SetItemDouble(rowIds[RowVertexY], v.y);
    grid_.SetItemDouble(rowIds[RowVertexZ], v.z);
}

// Finds the layout by address, as the active space of a layout is the layout object itself. A
// missing drawing or space ends the loop at once and gives null, as model space does.
LayoutSpace* PropertiesPalette::activeLayout()
{
    DrawingData* drawing = host_.drawing();
    const EntitySpace* space = host_.activeSpace();
    for (int32_t k = 0; drawing && space && k < drawing->layoutCount(); ++k)
        if (drawing->layout(k) == space)
            return drawing->layout(k);
    return nullptr;
}

// The entity must be a viewport, since the cast is unchecked. Its index is tested against the
// active layout's scale list, with the negative test first so that the conversion to an unsigned
// type cannot wrap.
double PropertiesPalette::viewportPlotScale(const mmObject& viewport)
{
    const LayoutSpace* layout = activeLayout();
    const int index = static_cast<const mmViewport&>(viewport).viewportIndex;
    if (layout && index >= 0 && static_cast<std::size_t>(index) < layout->viewportScale.size())
        return layout->viewportScale[static_cast<std::size_t>(index)];
    return 0.0;
}

// Writes one entity's values into rows that buildGrid has already made for its type. Group fills
// pass -1 for both indexes and set the general rows afterwards. It also sets typeText, so a caller
// that needs another text must restore it.
void PropertiesPalette::fillValues(mmObject& entity, int colorIndex, int layerIndex)
{
    grid_.SetItemInt(rowIds[RowColor], colorIndex);
    grid_.SetItemInt(rowIds[RowLayer], layerIndex);
    grid_.SetItemInt(rowIds[RowLineWidth], entity.lineWeight);
    typeText = typeName(entity, false);

    const mmPointList& v = entity.vertices;
    // Writes a point into two or three rows and does nothing when the entity has no vertex i.
    // PaletteRowCount means "no Z row"; it is one past the end of rowIds and must never be used as
    // an index.
    auto setVertex = [&](PaletteRow x, PaletteRow y, PaletteRow z, int i) {
        if (i >= v.count)
            return;
        grid_.SetItemDouble(rowIds[x], v[i].x);
        grid_.SetItemDouble(rowIds[y], v[i].y);
        if (z != PaletteRowCount)
            grid_.SetItemDouble(rowIds[z], v[i].z);
    };
    switch (entity.typeCode) {
    case EntityTypePoint:
        setVertex(RowVertexX, RowVertexY, RowVertexZ, 0);
        break;
    case EntityTypeCircle:
        setVertex(RowCenterX, RowCenterY, PaletteRowCount, 0);
        grid_.SetItemDouble(rowIds[RowRadius], static_cast<mmCircle&>(entity).radius);
        break;
    case EntityTypeArc: {
        const auto& arc = static_cast<mmArc&>(entity);
        setVertex(RowCenterX, RowCenterY, PaletteRowCount, 0);
        grid_.SetItemDouble(rowIds[RowRadius], arc.radius);
        grid_.SetItemDouble(rowIds[RowStartAngle], arc.startAngle);
        grid_.SetItemDouble(rowIds[RowEndAngle], arc.endAngle);
        break;
    }
    case EntityTypeEllipse: {
        const auto& ellipse = static_cast<mmEllipse&>(entity);
        setVertex(RowCenterX, RowCenterY, PaletteRowCount, 0);
        grid_.SetItemDouble(rowIds[RowRadiusMajor], ellipse.majorRadius);
        grid_.SetItemDouble(rowIds[RowRadiusMinor], ellipse.minorRadius);
        grid_.SetItemDouble(rowIds[RowStartAngle], ellipse.startAngle);
        grid_.SetItemDouble(rowIds[RowEndAngle], ellipse.endAngle);
        break;
    }
    case EntityTypeLine:
        setVertex(RowStartX, RowStartY, RowStartZ, 0);
        setVertex(RowEndX, RowEndY, RowEndZ, 1);
        if (v.count >= 2) {
            // The length is measured in space: from (1, 2, 0) to (4, 6, 12) the differences are 3,
            // 4 and 12, which gives 13.
            const double dx = v[1].x - v[0].x, dy = v[1].y - v[0].y, dz = v[1].z - v[0].z;
            grid_.SetItemDouble(rowIds[RowLength], std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        break;
    case EntityTypePolyline:
    case EntityType3DPolyline: {
        const auto& polyline = static_cast<mmPolyline&>(entity);
        // currentVertex counts from 0 and the row from 1.
        grid_.SetItemInt(rowIds[RowVertex], currentVertex + 1);
        fillVertexRows(entity, currentVertex);
        const bool bulged = hasBulge(polyline);
        const mmPoint* points = v.points.data();
        grid_.SetItemDouble(rowIds[RowLength], bulged ? 0.0 : polylineLength(points, v.count, polyline.closed));
        grid_.SetItemDouble(rowIds[RowArea],
                            bulged || v.count < 3 ? 0.0 : polygonArea(points, v.count, polyline.closed));
        grid_.SetItemInt(rowIds[RowIsClosed], polyline.closed ? 1 : 0);
        break;
    }
    case EntityTypeSpline: {
        const auto& spline = static_cast<mmSpline&>(entity);
        grid_.SetItemInt(rowIds[RowVertex], currentVertex + 1);
        fillVertexRows(entity, currentVertex);
        // Length and area are measured along the tessellated curve points, whereas the Vertex rows
        // show the spline's own vertices.
        grid_.SetItemDouble(rowIds[RowLength], splineTessellationLength(spline.curvePoints, spline.closed));
        grid_.SetItemDouble(rowIds[RowArea], v.count > 1 ? polygonAreaFloat(spline.curvePoints,
                                                                            mmSpline::TessellationPoints,
                                                                            spline.closed)
                                                         : 0.0);
        grid_.SetItemInt(rowIds[RowIsClosed], spline.closed ? 1 : 0);
        break;
    }
    case EntityTypeRasterImage: {
        auto& image = static_cast<GLTexture&>(entity);
        setVertex(RowPositionX, RowPositionY, PaletteRowCount, 0);
        grid_.SetItemInt(rowIds[RowWidth], image.width);
        grid_.SetItemInt(rowIds[RowHeight], image.height);
        // The row shows a converted pixel size, not the stored one: 0.254 gives 0.72. Code that
        // writes the row back has to apply the inverse, times 25.4 / 72.
        grid_.SetItemDouble(rowIds[RowScale], image.pixelSizeX * 72.0 / 25.4);
        grid_.SetItemText(rowIds[RowName], image.fileName);
        grid_.SetItemText(rowIds[RowFilePath], host_.drawing()->imageDefs[image.fileName].path);
        break;
    }
    case EntityTypeBlockRef: {
        const auto& ref = static_cast<mmBlockRef&>(entity);
        setVertex(RowPositionX, RowPositionY, RowPositionZ, 0);
        grid_.SetItemDouble(rowIds[RowScaleX], ref.scaleX);
        grid_.SetItemDouble(rowIds[RowScaleY], ref.scaleY);
        grid_.SetItemText(rowIds[RowName], ref.blockName);
        grid_.SetItemDouble(rowIds[RowRotation], ref.rotation);
        break;
    }
    case EntityTypeHatch: {
        const auto& hatch = static_cast<mmHatch&>(entity);
        // The pattern row is a custom item, so its value goes into patternItem instead of through
        // a grid setter. After a group fill it holds the first hatch, because that one is filled
        // last.
        patternItem.setPattern(hatch.pattern.name, hatch.pattern.angle, hatch.pattern.scale);
        patternItem.hatchId = hatch.id;
        grid_.SetItemText(rowIds[RowPatternDescription], hatch.pattern.description);
        if (!hatch.solid) {
            grid_.SetItemDouble(rowIds[RowAngle], hatch.pattern.angle);
            grid_.SetItemDouble(rowIds[RowScale], hatch.pattern.scale);
        }
        break;
    }
    case EntityTypeText:
    case EntityTypeMText: {
        const auto& text = static_cast<mmTextBase&>(entity);
        // A text filling a span shows what it is drawn at, not what its file said.
        const auto* single = entity.typeCode == EntityTypeText ? static_cast<const mmText*>(&text) : nullptr;
        grid_.SetItemText(rowIds[RowContents], text.text);
        grid_.SetItemDouble(rowIds[RowHeight], single ? single->drawnHeight() : text.height);
        setVertex(RowPositionX, RowPositionY, PaletteRowCount, 0);
        grid_.SetItemDouble(rowIds[RowRotation], single ? single->drawnRotation() : text.rotation);
        break;
    }
    case EntityTypeDimension: {
        const auto& dimension = static_cast<mmDimension&>(entity);
        // If the style id is not found, the row keeps the empty text it was created with.
        const auto style = host_.drawing()->dimStyles.find(dimension.styleId);
        if (style != host_.drawing()->dimStyles.end())
            grid_.SetItemText(rowIds[RowDimStyle], style->second.name);
        // The two definition points are the dimension's vertices 0 and 1.
        setVertex(RowDef1X, RowDef1Y, PaletteRowCount, 0);
        setVertex(RowDef2X, RowDef2Y, PaletteRowCount, 1);
        grid_.SetItemText(rowIds[RowMeasurement], dimension.dimText.text);
        break;
    }
    case EntityTypeViewport: {
        const DrawingRect& window = static_cast<mmViewport&>(entity).viewWindow;
        // The window is stored as edges but shown as centre and height: a window from y = 10 to y
        // = 30 gives centre 20 and height 20.
        grid_.SetItemDouble(rowIds[RowViewCenterX], (window.minX + window.maxX) / 2.0);
        grid_.SetItemDouble(rowIds[RowViewCenterY], (window.minY + window.maxY) / 2.0);
        grid_.SetItemDouble(rowIds[RowViewHeight], window.maxY - window.minY);
        grid_.SetItemDouble(rowIds[RowPlotScale], viewportPlotScale(entity));
        break;
    }
    default:
        break;
    }

    // Extension rows are found by the id stored in the record, not through rowIds, so
    // addExtensionData must have run for this entity. String lists fall to the default case, their
    // choice having been set when the row was made.
    for (const ObjectExtData& item : entity.extData) {
        switch (item.kind) {
        case ObjectExtData::Int: grid_.SetItemInt(item.itemId, item.intValue); break;
        case ObjectExtData::Long: grid_.SetItemInt64(item.itemId, item.longValue); break;
        case ObjectExtData::Double: grid_.SetItemDouble(item.itemId, item.doubleValue); break;
        case ObjectExtData::String: grid_.SetItemText(item.itemId, item.stringValue); break;
        default: break;
        }
    }
}
