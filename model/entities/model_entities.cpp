#include "model_entities.h"

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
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

// One line per class. Calling each register function from here also keeps the
// classes' object files in every program that uses the factory.
void registerModelEntities()
{
    registerLineEntity();
    registerArcEntity();
    registerCircleEntity();
    registerPointEntity();
    registerPolylineEntity();
    register3DPolylineEntity();
    registerPolyMeshEntity();
    registerEllipseEntity();
    registerSplineEntity();
    registerViewportEntity();
    registerTextEntity();
    registerMTextEntity();
    registerDimensionEntity();
    registerRasterImageEntity();
    registerBlockRefEntity();
    registerHatchEntity();
}
