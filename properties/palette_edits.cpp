/*
 * Turns a changed property grid cell into a change of the selected entities. onGridItemChanged
 * maps the grid id to a row, lets accepts refuse the value, records an undo step and hands the row
 * to the method for general, vertex, file path or type-specific rows. Those methods read the value
 * back from the grid through rowIds and ask the host to regenerate the view. Entities are edited
 * in place, so the undo snapshots have to come first. Hatch patterns take a separate path through
 * a dialog, with an undo step of their own.
 */
#include "properties_palette.h"

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "color_palette.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "entity_factory.h"
#include "hatch.h"
#include "hatch_pattern.h"
#include "lineweight_pixels.h"
#include "mtext.h"
#include "object.h"
#include "polyline.h"
#include "raster_image.h"
#include "raster_readers.h"
#include "spline.h"
#include "text.h"
#include "viewport.h"
#include "viewport_view_edit.h"

namespace {

const std::wstring NotPositive = L"The value must be greater than 0.";
const std::wstring ZeroScale = L"The scale must not be 0.";

// Base points go to the transforms in view coordinates.
mmPoint viewPoint(const mmPoint& p, const ViewContext& view)
{
    // With offX 900 a point at X 1000 becomes 100. Z has no offset.
    return mmPoint(p.x - view.offX, p.y - view.offY, p.z);
}

// Axis 0 is X, 1 is Y and anything else is Z. Callers often get the axis by subtracting the first
// row of an X, Y, Z group, so such rows must stay consecutive in PaletteRow.
void setAxis(mmPoint& p, int axis, double value)
{
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
}

// One undo step for a palette edit: the entities as they are before it.
void recordUndoStep(PaletteHost& host, const std::vector<mmObject*>& entities)
{
    // Without a drawing there is no undo list to push to, and nothing is recorded.
    DrawingData* drawing = host.drawing();
    if (!drawing)
        return;
    const ViewContext view = host.viewContext();
    UndoRecord record = makeUndoRecord();
    record->reserve(entities.size());
    for (const mmObject* entity : entities) {
        EntityPtr snapshot;
        cloneEntity(*entity, snapshot, view.glyphs, view.greyLevel);
        // An entity that yields no snapshot is left out. If none is left, the step is not pushed,
        // so an empty list of entities adds nothing to undo.
        if (snapshot) {
            snapshot->erased = entity->erased;
            record->push_back(std::move(snapshot));
        }
    }
    if (!record->empty())
        drawing->undo.PushUndoRecord(std::move(record));
}

// Looks at the first entity only, as applyExtensionData does when it matches ids, so both agree on
// which ids belong to extension data.
bool editsExtensionData(int id, const mmObject& first)
{
    for (const ObjectExtData& item : first.extData)
        if (id >= 0 && item.itemId == id)
            return true;
    return false;
}

} // namespace

PaletteRow PropertiesPalette::rowOf(int id) const
{
    // A row that is not shown has a negative id, so a negative id must not be searched for: it
    // could match such a row. PaletteRowCount means "no palette row", which is also the answer for
    // extension data items.
    if (id < 0)
        return PaletteRowCount;
    for (int row = 0; row < PaletteRowCount; ++row)
        if (rowIds[row] == id)
            return static_cast<PaletteRow>(row);
    return PaletteRowCount;
}

// Tests the new value before anything is recorded or changed. A false result makes the caller put
// the old values back. The number rows also tell the user why, while colour, layer and line type
// refuse without a message.
bool PropertiesPalette::accepts(PaletteRow row, const std::vector<mmObject*>& entities)
{
    int index = 0;
    double value = 0.0;
    switch (row) {
    case RowColor: {
        // "Select..." with the colour dialog cancelled: nothing was chosen.
        const PropertyGridItem* item = grid_.FindItem(rowIds[row]);
        // The last colour entry is "Select...". With 10 entries, index 9 passes only when a custom
        // colour was chosen; index -1, a colour outside the list, passes this comparison.
        return grid_.GetItemInt(rowIds[row], index) && item &&
               (index != static_cast<int>(item->colors.size()) - 1 || item->customColorChosen);
    }
    case RowLayer:
    case RowLineType:
        // A typed name that matches no option chooses nothing.
        return grid_.GetItemInt(rowIds[row], index) && index >= 0;
    case RowRadius:
    case RowRadiusMajor:
    case RowRadiusMinor:
    case RowHeight:
    case RowViewHeight:
    case RowPlotScale:
        // applyTypeRow changes no image through these rows, so there is no value to refuse.
        if (entities.front()->typeCode == EntityTypeRasterImage)
            return true;
        grid_.GetItemDouble(rowIds[row], value);
        if (value <= 0.0) {
            host_.showMessage(NotPositive);
            return false;
        }
        return true;
    case RowScale:
        if (entities.front()->typeCode != EntityTypeRasterImage)
            return true;
        grid_.GetItemDouble(rowIds[row], value);
        if (value <= 0.0) {
            host_.showMessage(NotPositive);
            return false;
        }
        return true;
    case RowScaleX:
    case RowScaleY:
        grid_.GetItemDouble(rowIds[row], value);
        // Negative scales pass. Zero is refused because applyTypeRow reaches a new scale by
        // multiplying the current one, and no factor leads back from 0.
        if (value == 0.0) {
            host_.showMessage(ZeroScale);
            return false;
        }
        return true;
    default:
        return true;
    }
}

void PropertiesPalette::onGridItemChanged(int id)
{
    const std::vector<mmObject*> entities = selectedEntities();
    if (entities.empty())
        return;
    // An id without a palette row is no error: it may be an extension data item, which skips
    // accepts and is matched by its id further down.
    const PaletteRow row = rowOf(id);
    if (row != PaletteRowCount && !accepts(row, entities)) {
        // Show the entities' values again in place of the refused one.
        refreshValues();
        return;
    }
    // Choosing the vertex to show changes no entity.
    const bool edits = row == PaletteRowCount ? editsExtensionData(id, *entities.front())
                                              : row != RowVertex && row != RowPattern;
    // RowPattern is left out because choosePatternForSelection records its own step before it
    // changes the hatches.
    if (edits)
        recordUndoStep(host_, entities);
    host_.markModified();

    switch (row) {
    case RowColor:
    case RowLayer:
    case RowLineType:
    case RowLineWidth:
        applyGeneral(row, entities);
        break;
    case RowVertex:
        applyVertexRow(entities);
        break;
    case RowFilePath:
        applyFilePath(entities);
        break;
    case PaletteRowCount:
    case RowPattern:
        break;
    default:
        applyTypeRow(row, entities);
        break;
    }

    // Called for palette rows too, not just for extension data, because it also reports the
    // entities as modified.
    applyExtensionData(id, entities);
    // Several entities show no values of their own to bring up to date.
    if (row != RowVertex && entities.size() == 1)
        showValuesAfterEdit();
}

void PropertiesPalette::showValuesAfterEdit()
{
    // Length, area, a pattern's description and the like follow from the
    // edited values; the vertex the user typed stays the one shown.
    int vertex = 0;
    // The number has to be read before refreshValues fills the grid anew. The refresh may also
    // leave the vertex row out, so its id is tested again afterwards.
    const bool vertexShown = grid_.GetItemInt(rowIds[RowVertex], vertex);
    refreshValues();
    if (!vertexShown || rowIds[RowVertex] < 0)
        return;
    grid_.SetItemInt(rowIds[RowVertex], vertex);
    // The grid counts vertices from 1 and fillVertexRows from 0, so 3 in the cell asks for index
    // 2. The choice -1 stands for all vertices and has no single point to show.
    if (shownEntity && vertex >= 1)
        fillVertexRows(*shownEntity, vertex - 1);
}

// Applies the rows that do not depend on the entity's type. It needs a bound drawing and a value
// that accepts has let through.
void PropertiesPalette::applyGeneral(PaletteRow row, const std::vector<mmObject*>& entities)
{
    DrawingData& drawing = *host_.drawing();
    int index = 0;
    switch (row) {
    case RowColor: {
        grid_.GetItemInt(rowIds[RowColor], index);
        std::uint32_t custom = 0;
        grid_.GetItemColor(rowIds[RowColor], custom);
        const PropertyGridItem* item = grid_.FindItem(rowIds[RowColor]);
        std::uint32_t chosen = 0;
        // Listed colours are used from index 2 on; 0, 1 and -1 get their own treatment in the
        // loop. An index past the end of the list leaves the colour at 0.
        if (index >= 2 && item && index < static_cast<int>(item->colors.size()))
            chosen = item->colors[index].color;
        for (mmObject* entity : entities) {
            // Index 0 takes the layer's colour and stores 256 as the setting. The layer is looked
            // up for each entity because the selected ones may lie on different layers; one that
            // is not found gives colour 0.
            if (index == 0) {
                const auto layer = drawing.layers.find(entity->layerId);
                entity->setColor(layer != drawing.layers.end() ? layer->second.color : 0, 256);
            } else if (index == 1) {
                entity->setColor(static_cast<int>(colorEntryValues[1]), 0);
            } else {
                // Index -1 stands for a colour that is not in the list. The setting is derived
                // from the same value as the colour, so the two agree.
                const std::uint32_t rgb = index == -1 ? custom : chosen;
                entity->setColor(static_cast<int>(rgb), paletteColorSetting(rgb));
            }
        }
        if (index == -1) {
            const std::string name = formatRgb(custom);
            // Gives the custom colour an entry of its own in the list, labelled with its formatted
            // value, once the entities have it.
            grid_.InsertColorEntry(rowIds[RowColor], {custom, std::wstring(name.begin(), name.end())});
        }
        host_.requestRegen();
        break;
    }
    case RowLayer: {
        std::wstring name;
        grid_.GetItemText(rowIds[RowLayer], name);
        // The name is resolved once for all entities. Text that matches no option has already been
        // refused by accepts.
        const int32_t layerId = drawing.findLayerIdByName(name);
        for (mmObject* entity : entities)
            entity->layerId = layerId;
        // Values that an entity takes from its layer still come from the old layer until this
        // call, so it must follow the change of layerId.
        host_.reapplyLayerProperties();
        host_.requestRegen();
        break;
    }
    case RowLineType:
        grid_.GetItemInt(rowIds[RowLineType], index);
        for (mmObject* entity : entities) {
            // The setting keeps the user's choice and lineType the result. Choice 0 looks up the
            // line type of the entity's own layer, while choice 3 is line type 3 itself.
            entity->lineTypeSetting = index;
            entity->lineType = index == 0 ? getLayerLineType(entity->layerId, drawing.layers) : index;
        }
        host_.requestRegen();
        break;
    case RowLineWidth:
        grid_.GetItemInt(rowIds[RowLineWidth], index);
        for (mmObject* entity : entities) {
            // The new setting depends on the old one as well as on the chosen width, so it is
            // worked out for each entity. lineWeight is then derived from the new setting, which
            // is why these two statements cannot change places.
            entity->lineWeightSetting = static_cast<std::int16_t>(lineweightGivenWidth(entity->lineWeightSetting, index));
            entity->lineWeight = static_cast<std::int16_t>(lineWidthOfLineweight(entity->lineWeightSetting));
        }
        host_.requestRegen();
        break;
    default:
        break;
    }
}

void PropertiesPalette::applyVertexRow(const std::vector<mmObject*>& entities)
{
    int n = 0;
    grid_.GetItemInt(rowIds[RowVertex], n);
    // Neither 0 nor -1 names a single vertex, so the coordinate rows stay as they are.
    if (n < 1)
        return;
    const mmObject& first = *entities.front();
    if (first.vertices.count <= 0)
        return;
    // Typing 12 for an entity with 5 vertices shows vertex 5, and the cell is corrected to 5.
    if (n > first.vertices.count) {
        n = first.vertices.count;
        grid_.SetItemInt(rowIds[RowVertex], n);
    }
    fillVertexRows(first, n - 1);
}

// Applies a row whose meaning depends on the entity type. Each entity is handled by its own type,
// so in a mixed selection a row that means nothing to a type leaves that entity's data alone. The
// cell is read both as a number and as text because the row may hold either.
void PropertiesPalette::applyTypeRow(PaletteRow row, const std::vector<mmObject*>& entities)
{
    double value = 0.0;
    std::wstring text;
    grid_.GetItemDouble(rowIds[row], value);
    grid_.GetItemText(rowIds[row], text);
    const ViewContext view = host_.viewContext();
    // Hatches and images request a regeneration in their own branches and clear this flag. For
    // other types one request after the loop is enough.
    bool regenerateOnce = true;

    // The vertex number sits in another cell than the coordinate being edited, so it is fetched
    // here, once for all entities.
    int vertexNumber = 0;
    grid_.GetItemInt(rowIds[RowVertex], vertexNumber);
    int closedChoice = 0;
    grid_.GetItemInt(rowIds[RowIsClosed], closedChoice);

    for (mmObject* entity : entities) {
        mmPointList& v = entity->vertices;
        const int type = entity->typeCode;
        switch (type) {
        case EntityTypeLine: {
            // The last alternatives of both choices also catch unrelated rows. The range test
            // below keeps those out and relies on RowStartX to RowEndZ being consecutive. RowEndY,
            // for example, gives axis 1 and vertex 1.
            const int axis = row == RowStartX || row == RowEndX ? 0 : row == RowStartY || row == RowEndY ? 1 : 2;
            const int vertex = row == RowStartX || row == RowStartY || row == RowStartZ ? 0 : 1;
            if ((row >= RowStartX && row <= RowEndZ) && vertex < v.count) {
                setAxis(v[vertex], axis, value);
                entity->updateGrips();
            }
            break;
        }
        case EntityTypePoint:
            if ((row == RowVertexX || row == RowVertexY || row == RowVertexZ) && v.count > 0) {
                setAxis(v[0], row - RowVertexX, value);
                entity->updateGrips();
            }
            break;
        case EntityTypePolyline:
        case EntityType3DPolyline:
        case EntityTypeSpline:
            if (row == RowVertexX || row == RowVertexY || row == RowVertexZ) {
                // With -1 each vertex gets the coordinate, so 0 in the Z row flattens the whole
                // entity. A number from 1 to the count picks one vertex, and any other leaves the
                // entity unchanged.
                if (vertexNumber == -1) {
                    for (int i = 0; i < v.count; ++i)
                        setAxis(v[i], row - RowVertexX, value);
                } else if (vertexNumber >= 1 && vertexNumber <= v.count) {
                    setAxis(v[vertexNumber - 1], row - RowVertexX, value);
                } else {
                    break;
                }
                entity->updateGrips();
                if (type == EntityTypeSpline)
                    static_cast<mmSpline&>(*entity).applyVertices();
            } else if (row == RowIsClosed && !entity->extensionCreated) {
                // 3D polylines go through the mmPolyline cast as well. An entity with
                // extensionCreated set does not get here and keeps its closed state.
                if (type == EntityTypeSpline)
                    static_cast<mmSpline&>(*entity).closed = closedChoice == 1;
                else
                    static_cast<mmPolyline&>(*entity).closed = closedChoice == 1;
            }
            break;
        case EntityTypeCircle: {
            auto& circle = static_cast<mmCircle&>(*entity);
            if ((row == RowCenterX || row == RowCenterY) && v.count > 0) {
                setAxis(v[0], row - RowCenterX, value);
                circle.updateGrips();
            } else if (row == RowRadius) {
                circle.radius = value;
                circle.updateGrips();
                circle.updateExtent();
                circle.updateGrips();
            }
            break;
        }
        case EntityTypeArc: {
            auto& arc = static_cast<mmArc&>(*entity);
            if ((row == RowCenterX || row == RowCenterY) && v.count > 0)
                setAxis(v[0], row - RowCenterX, value);
            else if (row == RowRadius)
                arc.radius = value;
            else if (row == RowStartAngle)
                arc.startAngle = value;
            else if (row == RowEndAngle)
                arc.endAngle = value;
            else
                break;
            // Reached only when one of the rows above matched; the last else has already left the
            // switch for the others.
            arc.updateGrips();
            break;
        }
        case EntityTypeEllipse: {
            auto& ellipse = static_cast<mmEllipse&>(*entity);
            if ((row == RowCenterX || row == RowCenterY) && v.count > 0) {
                setAxis(v[0], row - RowCenterX, value);
                ellipse.updateGrips();
            } else if (row == RowRadiusMajor || row == RowRadiusMinor) {
                (row == RowRadiusMajor ? ellipse.majorRadius : ellipse.minorRadius) = value;
                ellipse.updateGrips();
                ellipse.updateExtent();
                ellipse.updateGrips();
            } else if (row == RowStartAngle || row == RowEndAngle) {
                (row == RowStartAngle ? ellipse.startAngle : ellipse.endAngle) = value;
                ellipse.updateGrips();
            }
            break;
        }
        case EntityTypeText:
        case EntityTypeMText: {
            auto& base = static_cast<mmTextBase&>(*entity);
            if (row == RowPositionX || row == RowPositionY) {
                // setPosition takes both coordinates, so the one not being edited is passed on
                // from the first vertex, or as 0 when there is none.
                const double x = v.count > 0 ? v[0].x : 0.0;
                const double y = v.count > 0 ? v[0].y : 0.0;
                base.setPosition(row == RowPositionX ? value : x, row == RowPositionY ? value : y);
                base.updateGrips();
                base.updateExtent();
                break;
            }
            if (type == EntityTypeText) {
                auto& textEntity = static_cast<mmText&>(base);
                // Text that fills a span is scaled or turned about its first point instead of
                // getting a new stored number, so that point must exist. Rotation goes by
                // difference: from a drawn 30 degrees to 90 it turns by 60.
                const bool alongSpan = textEntity.fillsSpan() && v.count > 0;
                if (row == RowContents) {
                    textEntity.setText(text, view.glyphs, view.greyLevel);
                } else if (row == RowHeight && alongSpan && textEntity.horizontalAlignment == 3) {
                    // An aligned text's height follows its span: the span grows with it.
                    const double drawn = textEntity.drawnHeight();
                    // A drawn height of 2.5 and a value of 5 give a factor of 2 on both axes. A
                    // drawn height of 0 cannot be divided by and is passed over.
                    if (drawn > 0.0)
                        textEntity.scale(viewPoint(v[0], view), value / drawn, value / drawn, view);
                } else if (row == RowHeight) {
                    textEntity.setHeight(value, view.glyphs, view.greyLevel);
                } else if (row == RowRotation && alongSpan) {
                    // The span turns about the first point, as ROTATE turns it.
                    textEntity.rotate(viewPoint(v[0], view), value - textEntity.drawnRotation(), view);
                } else if (row == RowRotation) {
                    textEntity.setRotation(value, view.glyphs, view.greyLevel);
                } else {
                    break;
                }
            } else {
                auto& mtext = static_cast<mmMText&>(base);
                if (row == RowContents) {
                    mtext.setText(text, view.glyphs, view.greyLevel);
                } else if (row == RowHeight || row == RowRotation) {
                    (row == RowHeight ? mtext.height : mtext.rotation) = value;
                    // Height and rotation are written straight into the fields, so the text has to
                    // be regenerated from them here.
                    mtext.regenerate(view.glyphs, view.greyLevel);
                } else {
                    break;
                }
            }
            base.updateExtent();
            break;
        }
        case EntityTypeBlockRef: {
            auto& ref = static_cast<mmBlockRef&>(*entity);
            if (v.count <= 0)
                break;
            if (row == RowPositionX || row == RowPositionY || row == RowPositionZ) {
                // Changes a copy and leaves the vertex itself to setInsertionPoint, which takes
                // all three coordinates at once.
                mmPoint p = v[0];
                setAxis(p, row - RowPositionX, value);
                ref.setInsertionPoint(p.x, p.y, p.z);
            } else if (row == RowScaleX || row == RowScaleY) {
                // The block is scaled by a factor, not set to a value: from 2 to 3 the factor is 3
                // / 2 = 1.5, and the other axis gets 1. A current scale of 0 offers no such
                // factor.
                const double current = row == RowScaleX ? ref.scaleX : ref.scaleY;
                if (current == 0.0)
                    break;
                // Along the block's own axis named by the row only.
                const double factor = value / current;
                ref.scale(viewPoint(v[0], view), row == RowScaleX ? factor : 1.0, row == RowScaleY ? factor : 1.0,
                          view);
            } else if (row == RowRotation) {
                // Turns by the difference about the insertion point. From 350 to 10 that is -340,
                // which ends in the same direction as +20.
                ref.rotate(viewPoint(v[0], view), value - ref.rotation, view);
                ref.updateExtent();
                break;
            } else {
                break;
            }
            ref.updateGrips();
            ref.updateExtent();
            break;
        }
        case EntityTypeHatch: {
            auto& hatch = static_cast<mmHatch&>(*entity);
            // A solid fill has no pattern lines to turn or scale, so both rows pass it by.
            if (hatch.solid || (row != RowAngle && row != RowScale))
                break;
            if (row == RowAngle)
                hatch.setPatternAngle(value);
            else
                hatch.setPatternScale(value);
            regenerateOnce = false;
            host_.requestRegen();
            break;
        }
        case EntityTypeViewport: {
            const ViewportViewField field = row == RowViewCenterX   ? ViewportViewField::CentreX
                                            : row == RowViewCenterY ? ViewportViewField::CentreY
                                            : row == RowViewHeight  ? ViewportViewField::Height
                                                                    : ViewportViewField::PlotScale;
            // The view is set through the layout as well as the viewport, so without an active
            // layout nothing changes. The row test is needed because unrelated rows come out of
            // the choice above as PlotScale.
            LayoutSpace* layout = activeLayout();
            if (layout && (row == RowViewCenterX || row == RowViewCenterY || row == RowViewHeight || row == RowPlotScale))
                setViewportView(*layout, static_cast<mmViewport&>(*entity), field, value);
            break;
        }
        case EntityTypeRasterImage: {
            auto& image = static_cast<GLTexture&>(*entity);
            if (v.count <= 0)
                break;
            if (row == RowScale) {
                // An image without a pixel size cannot be rescaled from it.
                if (image.pixelSizeX == 0.0)
                    break;
                // The cell's value times 25.4 / 72 is the pixel size asked for. A value of 2 asks
                // for about 0.7056, so an image at 0.3528 is scaled by 2. The factor comes from
                // the X size alone and is used on both axes.
                const double factor = (value * 25.4 / 72.0) / image.pixelSizeX;
                image.scale(viewPoint(v[0], view), factor, factor, view);
            } else if (row == RowPositionX) {
                // move takes a distance, not a position: from X 10 to 25 it is 15.
                image.move(value - v[0].x, 0.0, view);
            } else if (row == RowPositionY) {
                image.move(0.0, value - v[0].y, view);
            } else {
                break;
            }
            image.updateGrips();
            image.updateExtent();
            regenerateOnce = false;
            host_.requestRegen();
            break;
        }
        default:
            break;
        }
    }
    if (regenerateOnce)
        host_.requestRegen();
}

void PropertiesPalette::applyFilePath(const std::vector<mmObject*>& entities)
{
    DrawingData& drawing = *host_.drawing();
    std::wstring path;
    grid_.GetItemText(rowIds[RowFilePath], path);
    // The key finds the definition in imageDefs, while the path is kept in the definition as it
    // was entered.
    const std::wstring key = imageFileKey(path);
    for (mmObject* entity : entities) {
        if (entity->typeCode != EntityTypeRasterImage)
            continue;
        auto& image = static_cast<GLTexture&>(*entity);
        if (image.fileName != key) {
            // Moves the definition to its new key. It is copied by value because the erase
            // destroys the original. The handle stays the same, so its entry in imageHandles has
            // to be made again with the new key.
            RasterImageDef copy = drawing.imageDefs[image.fileName];
            copy.loaded = false;
            drawing.imageDefs.erase(image.fileName);
            drawing.imageHandles.erase(copy.handle);
            copy.path = path;
            image.fileName = key;
            drawing.imageDefs.emplace(key, copy);
            drawing.imageHandles.emplace(copy.handle, key);
        } else {
            // The key can stay the same while the path differs, so the path is still replaced.
            // Clearing loaded marks the definition as not yet read from that path.
            RasterImageDef& def = drawing.imageDefs[key];
            def.path = path;
            def.loaded = false;
        }
        host_.reloadRasters();
        host_.requestRegen();
    }
}

void PropertiesPalette::applyExtensionData(int id, const std::vector<mmObject*>& entities)
{
    const std::vector<ObjectExtData> firstItems = entities.front()->extData;
    for (mmObject* entity : entities) {
        // Items are paired by position: the first entity's list tells where the id sits, and the
        // item at that place in each entity gets the value. The shorter list sets the limit, so
        // entities with fewer items are not read past their end.
        const std::size_t n = std::min(firstItems.size(), entity->extData.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (id < 0 || firstItems[i].itemId != id)
                continue;
            ObjectExtData& item = entity->extData[i];
            // The entity's own item decides how the cell is read, not the first entity's. Other
            // kinds keep their value.
            switch (item.kind) {
            case ObjectExtData::Int: grid_.GetItemInt(id, item.intValue); break;
            case ObjectExtData::Long: grid_.GetItemInt64(id, item.longValue); break;
            case ObjectExtData::Double: grid_.GetItemDouble(id, item.doubleValue); break;
            case ObjectExtData::String:
            case ObjectExtData::StringList: grid_.GetItemText(id, item.stringValue); break;
            default: break;
            }
        }
        // Stands outside the id test, so the entity is reported even when no extension item
        // matched.
        host_.objectModified(entity->id);
    }
}

bool PropertiesPalette::choosePatternForSelection()
{
    HatchPattern chosen;
    // A cancelled dialog ends here, before any undo step or change.
    if (!host_.chooseHatchPattern(chosen))
        return false;
    // Sorting out the hatches first keeps other entities out of the undo step and makes the cast
    // below valid.
    std::vector<mmObject*> hatches;
    for (mmObject* entity : selectedEntities())
        if (entity->typeCode == EntityTypeHatch)
            hatches.push_back(entity);
    recordUndoStep(host_, hatches);
    bool first = true;
    for (mmObject* entity : hatches) {
        auto& hatch = static_cast<mmHatch&>(*entity);
        // The call overwrites hatch.pattern, including its angle and scale. Both are passed by
        // value, so the hatch's own numbers are read before that happens.
        applyHatchPattern(hatch, chosen, hatch.pattern.angle, hatch.pattern.scale);
        if (first) {
            // There is one pattern cell for the whole selection, so it shows the first hatch. It
            // gets the new name and keeps its angle and scale.
            patternItem.setPattern(hatch.pattern.name, patternItem.patternAngle, patternItem.patternScale);
            patternItem.hatchId = hatch.id;
            first = false;
        }
        host_.objectModified(hatch.id);
    }
    // The new pattern shows at once, not at the next regeneration.
    host_.markModified();
    host_.requestRegen();
    return true;
}
