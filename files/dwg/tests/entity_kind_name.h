/*
 * Turns an entity's type code into the word used in the tests' facts; a code outside the table
 * becomes "kind" and its number, so unlisted kinds still stay apart.
 */
#pragma once

// The kind of an entity as the DWG/DXF twin tests print it.

#include "object.h"

#include <map>
#include <string>

inline std::string kindName(int type)
{
    // Built once, on the first call; of two constants with equal values only the first would keep
    // its name.
    static const std::map<int, std::string> names = {
        {EntityTypePolyline, "polyline"},   {EntityTypeCircle, "circle"},          {EntityTypeEllipse, "ellipse"},
        {EntityTypeArc, "arc"},             {EntityTypePoint, "point"},            {EntityTypeLine, "line"},
        {EntityTypeSpline, "spline"},       {EntityType3DPolyline, "3d polyline"}, {EntityTypeRasterImage, "image"},
        {EntityTypeBlockRef, "insert"},     {EntityTypeHatch, "hatch"},            {EntityTypeText, "text"},
        {EntityTypeMText, "mtext"},         {EntityTypeViewport, "viewport"},      {EntityTypeDimension, "dimension"},
    };
    const auto found = names.find(type);
    return found != names.end() ? found->second : "kind " + std::to_string(type);
}
