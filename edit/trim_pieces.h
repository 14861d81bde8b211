#pragma once

#include "trim_curves.h"

#include <memory>

class mmArc;
class mmEllipse;
class mmObject;
class mmPolyline;
class mmSpline;

// The parts of entities between two positions of their chain (trim_curves.h),
// as new entities of the source's class carrying its attributes; null when
// the part has no length. On a closed chain `to` may run past the end: the
// part goes on round through the first vertex.

// A 2D or 3D polyline part, open; the bulges of arc segments cut in it are
// those of the arc's part, the widths at a cut those of the segment there.
EntityHandle<mmPolyline> polylinePart(const mmPolyline& source, const CurveChain& chain, double from, double to);

// An arc part of an arc or circle (a one-piece chain), counter-clockwise.
EntityHandle<mmArc> arcPart(const mmObject& source, const CurveChain& chain, double from, double to);

// An elliptical arc part of an ellipse or elliptical arc (a one-piece
// chain), counter-clockwise in its parameter.
EntityHandle<mmEllipse> ellipsePart(const mmEllipse& source, const CurveChain& chain, double from, double to);

// A line part.
EntityPtr linePart(const mmObject& source, const CurveChain& chain, double from, double to);

// A cubic spline part (the chain from spline's knot spans); tessellated.
EntityHandle<mmSpline> splinePart(const mmSpline& spline, double from, double to);

// The spline parameter of a chain position of the spline.
double splineParameter(const mmSpline& spline, double position);
