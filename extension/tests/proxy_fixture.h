/*
 * Builds the surroundings for the proxy tests: a drawing, a view that shows it and a host that
 * finds the view through its context. The module functions are free functions that act on the
 * installed host, so SetUp() connects all of these before a test calls one and TearDown()
 * uninstalls the host. The helpers put entities and layers straight into the drawing, past the
 * module functions under test, and return references for comparing with what a proxy did.
 */
#pragma once

#include "arc.h"
#include "circle.h"
#include "drawing_data.h"
#include "extension_host.h"
#include "host_context.h"
#include "layer.h"
#include "line.h"
#include "module_events.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "proxy_context.h"
#include "tarvex_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Records every created id.
class CreatedIds : public ModuleEventSink {
public:
    std::vector<int32_t> ids;
    void onObjectCreated(int32_t id) override { ids.push_back(id); }
};

// The host's surroundings: a view or none, and no command line.
class ViewOnlyContext : public HostContext {
public:
    // Stays null until SetUp(). A test can set it back to null to act as if no drawing were open.
    CMyView* view = nullptr;
    CCustomEdit2* commandLine() override { return nullptr; }
    CMyView* activeView() override { return view; }
};

// A new drawing (layer "0", style "Standard") shown by a model view that the
// installed module host acts on.
class ProxyTest : public ::testing::Test {
protected:
    DrawingData drawing;
    CMyView view;
    ViewOnlyContext context;
    // Declared after the context it refers to, so it is built later and destroyed earlier.
    ExtensionHost host{context};

    void SetUp() override
    {
        drawing.reset();
        view.drawing = &drawing;
        context.view = &view;
        installExtensionHost(&host);
    }
    void TearDown() override { installExtensionHost(nullptr); }

    // Into model space with the next id, as a command adds it.
    template <class T>
    T& add(EntityHandle<T> entity)
    {
        // The id has to be set before the entity joins the model, since entity() finds it by that
        // id.
        entity->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, entity);
        return *entity;
    }
    mmLine& addLineEntity(double x0, double y0, double x1, double y1)
    {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(x0, y0, 0));
        line->addPoint(mmPoint(x1, y1, 0));
        // Brings the extent in line with the points just added, as proxies copy it on opening.
        line->updateExtent();
        return add(line);
    }
    mmArc& addArcEntity()
    {
        auto arc = makePooledEntity<mmArc>();
        arc->addPoint(mmPoint(5, 5, 0));
        arc->radius = 2;
        arc->startAngle = 10;
        arc->endAngle = 80;
        // Grips and extent follow from the centre, radius and angles, so they come after all of
        // these.
        arc->updateGrips();
        arc->updateExtent();
        return add(arc);
    }
    Layer& addLayer(int32_t id, const std::wstring& name, int32_t rgb, int32_t width)
    {
        Layer layer = Layer::makeDefault(id, name);
        layer.color = rgb;
        layer.lineWidth = width;
        // An id already in use has its layer replaced. The reference is to the drawing's copy, not
        // to the local one.
        return drawing.layers[id] = layer;
    }
    mmObject* entity(int32_t id) { return FindEntity(drawing.model, id); }

    static TvDbObject* open(int32_t id, int mode)
    {
        // Null to begin with, so an unknown id, which leaves the pointer alone, gives null as
        // well.
        TvDbObject* object = nullptr;
        tvdbOpenObject(object, id, mode);
        return object;
    }
};
