/*
 * Writes one drawing entity as its DXF record. writeDxfEntities copies the entity's layer,
 * linetype, colour and lineweight into the shared file context, then picks a writer by type code;
 * that writer calls writeDxfEntityHead, which takes the handle and writes those values before the
 * writer adds its own pairs. The values must therefore be set before the head is written. The same
 * type list decides which linetypes are reported for the LTYPE table.
 */
#include "dxf_write_entities.h"

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "color_palette.h"
#include "dimension.h"
#include "dxf_carry_objects.h"
#include "dxf_lineweight.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "mtext.h"
#include "point_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "poly_mesh.h"
#include "raster_image.h"
#include "spline.h"
#include "text.h"
#include "viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Casts the entity to the class its type code promises and runs that class's writer. An entity of
// another class is passed over and counts as success, so it does not stop the save.
template <class T>
bool writeAs(DxfWriteContext& context, const mmObject& entity, bool (*writer)(DxfWriteContext&, const T&))
{
    const T* typed = dynamic_cast<const T*>(&entity);
    if (!typed)
        return true;
    // The record head takes the entity's handle by its id.
    context.entityId = entity.id;
    const bool written = writer(context, *typed);
    // The head already clears the id when it takes the handle; this covers a writer that returns
    // without reaching the head, whose id would otherwise go to a later record.
    context.entityId = -1;
    return written;
}

// Out-of-range values stop at the limits instead of wrapping: 40000 becomes 32767, where a bare
// cast would give -25536.
int16_t clampToInt16(int value)
{
    return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

} // namespace

uint32_t writeDxfEntityHead(DxfWriteContext& context, DxfPairSink& pairs, const char* recordName)
{
    // Checked before a handle is taken, so a refused record uses up neither the handle nor the
    // entity's id.
    if (!context.entitiesOpen())
        return 0;
    const DxfFileContext& file = context.out;
    const uint32_t handle = context.takeEntityHandle();
    pairs.text(0, recordName);
    pairs.handleLower(5, handle);
    // Only the entity's own record: its vertices and ATTRIBs come after.
    if (context.entityFileHandle != 0 && context.carriedObjects)
        pairs.extensionDictionary(context.carriedObjects->extensionDictionaryFor(context.entityFileHandle, handle));
    // The file handle moves here before it is cleared, so it can still be read after the head,
    // while further heads of the same entity get no extension dictionary.
    context.recordFileHandle = context.entityFileHandle;
    context.entityFileHandle = 0;
    pairs.handleUpper(330, context.ownerHandle);
    pairs.text(100, "AcDbEntity");
    pairs.text(8, file.layerName);
    pairs.integer(370, dxfLineweight(file.lineWeight));
    if (file.paperSpace)
        pairs.integer(67, 1);
    // Values outside 0 to 255, such as 256 for BYLAYER, leave group 62 out, which readers take as
    // BYLAYER.
    if (file.color >= 0 && file.color <= 255)
        pairs.integer(62, file.color);
    if (file.trueColor >= 0)
        pairs.integer(420, file.trueColor);
    if (!file.lineTypeName.empty())
        pairs.text(6, file.lineTypeName);
    if (file.lineTypeScale != 1.0)
        pairs.real(48, file.lineTypeScale);
    return handle;
}

bool writeDxfEntities(DxfWriteContext& context, const mmObject& entity)
{
    if (!context.entitiesOpen())
        return false;
    // Runs ahead of the extension check, so entities that are passed over reach it too.
    dxfCountWritten(context.out);

    // The name the LAYER table holds; "0" for a layer the drawing lacks.
    DxfFileContext& file = context.out;
    file.layerName = context.layerName(entity.layerId);
    file.lineTypeName = context.lineTypeName(entity.lineTypeSetting);
    file.color = entity.colorSetting;
    // The file context is shared by all entities, so without this reset an entity would inherit
    // the true colour of the one before it.
    file.trueColor = -1;
    // A colour the palette entry does not give, or one marked so, is a true
    // colour.
    if (entity.colorSetting >= 1 && entity.colorSetting <= 255 &&
        static_cast<std::uint32_t>(entity.color) != colorIndexToRgb(entity.colorSetting)) {
        const auto rgb = static_cast<std::uint32_t>(entity.color);
        // Group 420 wants red in the high byte, while the entity holds it in the low one, so the
        // outer bytes swap: 0x332211 becomes 0x112233. The masks drop any marker above the low 24
        // bits.
        file.trueColor = static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    }
    file.lineWeight = clampToInt16(entity.lineWeightSetting);
    file.lineTypeScale = entity.lineTypeScale();
    file.paperSpace = context.paperSpace ? 1 : 0;

    if (entity.extensionCreated)
        return true;

    switch (entity.typeCode) {
    case EntityTypeLine:
        return writeAs<mmLine>(context, entity, writeDxfLine);
    case EntityTypePolyline:
        return writeAs<mmPolyline>(context, entity, writeDxfLwPolyline);
    case EntityType3DPolyline:
        return writeAs<mm3DPolyline>(context, entity, writeDxf3dPolyline);
    case EntityTypePolyMesh:
        return writeAs<mmPolyMesh>(context, entity, writeDxfPolyMesh);
    case EntityTypeSpline:
        return writeAs<mmSpline>(context, entity, writeDxfSpline);
    case EntityTypeCircle:
        return writeAs<mmCircle>(context, entity, writeDxfCircle);
    case EntityTypeArc:
        return writeAs<mmArc>(context, entity, writeDxfArc);
    case EntityTypeEllipse:
        return writeAs<mmEllipse>(context, entity, writeDxfEllipse);
    case EntityTypePoint:
        return writeAs<mmPointObj>(context, entity, writeDxfPoint);
    case EntityTypeText:
        return writeAs<mmText>(context, entity, writeDxfTextEntity);
    case EntityTypeMText:
        return writeAs<mmMText>(context, entity, writeDxfMTextEntity);
    case EntityTypeBlockRef:
        return writeAs<mmBlockRef>(context, entity, writeDxfInsert);
    case EntityTypeDimension:
        return writeAs<mmDimension>(context, entity, writeDxfDimension);
    case EntityTypeHatch:
        return writeAs<mmHatch>(context, entity, writeDxfHatch);
    case EntityTypeViewport:
        return writeAs<mmViewport>(context, entity, writeDxfViewport);
    case EntityTypeRasterImage:
        return writeAs<GLTexture>(context, entity, writeDxfImage);
    default:
        return true;
    }
}

mmPoint dxfPointAsRead(const mmPoint& computed, double readX, double readY, double size)
{
    // The tolerance grows with the coordinates: for a point read at (1000, 500) with size 500 it
    // is 2e-6, so a computed x of 1000.000001 snaps back to 1000 and 1000.00001 stays as computed.
    const double near = 1e-9 * (std::fabs(readX) + std::fabs(readY) + size);
    if (std::fabs(computed.x - readX) <= near && std::fabs(computed.y - readY) <= near)
        return mmPoint(readX, readY, computed.z);
    return computed;
}

// Keep these cases in step with the switch in writeDxfEntities: a type missing here is still
// written, but its linetype is reported as -1.
bool dxfEntityWritten(const mmObject& entity)
{
    if (entity.extensionCreated)
        return false;
    switch (entity.typeCode) {
    case EntityTypeLine:
    case EntityTypePolyline:
    case EntityType3DPolyline:
    case EntityTypePolyMesh:
    case EntityTypeSpline:
    case EntityTypeCircle:
    case EntityTypeArc:
    case EntityTypeEllipse:
    case EntityTypePoint:
    case EntityTypeText:
    case EntityTypeMText:
    case EntityTypeBlockRef:
    case EntityTypeDimension:
    case EntityTypeHatch:
    case EntityTypeViewport:
    case EntityTypeRasterImage:
        return true;
    default:
        return false;
    }
}

int dxfEntityLineType(const mmObject& entity)
{
    return dxfEntityWritten(entity) ? entity.lineTypeSetting : -1;
}
