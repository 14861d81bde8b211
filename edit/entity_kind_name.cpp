/*
 * Maps an entity's type code to a fixed display name, looking into the object itself only for
 * meshes, where one code covers several kinds. The strings are literals, so callers never free
 * them.
 */
#include "entity_kind_name.h"

#include "entity_types.h"
#include "poly_mesh.h"

const wchar_t* objectTypeName(const mmObject& entity)
{
    switch (entity.typeCode) {
    case EntityTypePolyline: return L"2D POLYLINE";
    case EntityTypeCircle: return L"CIRCLE";
    case EntityTypeEllipse: return L"ELLIPSE";
    case EntityTypeArc: return L"ARC";
    case EntityTypePoint: return L"POINT";
    case EntityTypeLine: return L"LINE";
    case EntityTypeSpline: return L"SPLINE";
    case EntityType3DPolyline: return L"3D POLYLINE";
    case EntityTypePolyMesh: {
        const auto& mesh = static_cast<const mmPolyMesh&>(entity);
        // filledKind is tested before singleFace: a mesh marked as a solid or trace gets that name
        // even if it is a single face.
        switch (mesh.filledKind) {
        case mmPolyMesh::FilledSolid: return L"SOLID";
        case mmPolyMesh::FilledTrace: return L"TRACE";
        default: return mesh.singleFace ? L"3DFACE" : L"POLYGON MESH";
        }
    }
    case EntityTypeRasterImage: return L"RASTER";
    case EntityTypeBlockRef: return L"BLOCKREF";
    case EntityTypeHatch: return L"HATCH";
    case EntityTypeText: return L"TEXT";
    case EntityTypeMText: return L"MTEXT";
    case EntityTypeViewport: return L"VIEWPORT";
    case EntityTypeDimension: return L"DIMENSION";
    default: return L"OBJECT";
    }
}
