#pragma once

// Type codes of the entity classes. Files, undo snapshots and the extension
// API store these numbers, so they never change.
enum EntityType : int {
    EntityTypeObject = 10000, // the base class; only its own clone makes one
    EntityTypePolyline = 10101,
    EntityTypeCircle = 10111,
    EntityTypeEllipse = 10116,
    EntityTypeArc = 10121,
    EntityTypePoint = 10131,
    EntityTypeLine = 10141,
    EntityTypeSpline = 10151,
    EntityType3DPolyline = 10161,
    EntityTypePolyMesh = 10166, // polyface or M x N polygon mesh
    EntityTypeRasterImage = 10201,
    EntityTypeBlockRef = 10301,
    EntityTypeHatch = 10401,
    EntityTypeText = 10501,
    EntityTypeMText = 10511,
    EntityTypeViewport = 10601,
    EntityTypeDimension = 10701,
};
