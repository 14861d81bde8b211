#pragma once

#include "drawing_data.h"
#include "point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMyView;
class mmObject;
class mmPolyline;

// What a geometry edit reports back to its command: the ids of the entities
// it added, in the order added, and the last message it showed (an edit
// keeps only the last one, like the command line's pending message).
struct EditOutcome {
    std::vector<int32_t> createdIds;
    std::wstring message;
};

// One bulge per vertex: the polyline's list, filled up with zeros.
std::vector<double> bulgesPerVertex(const mmPolyline& polyline);

// A temporary 2D polyline carrying the entity's vertices (z kept), its id,
// its common attributes and its extension-created flag; not closed. A
// polyline source also gives its bulges.
std::unique_ptr<mmPolyline> temporaryPolyline(const mmObject& source);

// The vertices of a polyline with a copy of the first appended when it is
// closed.
std::vector<mmPoint> vertexRing(const mmPolyline& polyline);

// Gives the entity the next id of the space the view works on, clears its
// selected flag, adds it (the modules hear of it) and notes its id.
bool addNewEntity(CMyView& view, const EntityPtr& entity, EditOutcome* outcome);

// Whether the entity is an ellipse that runs the whole way round.
bool isFullEllipse(const mmObject& entity);

// A snapshot of the entity for an undo step, its erased flag as given.
EntityPtr undoSnapshot(CMyView& view, const mmObject& entity, bool erased);
