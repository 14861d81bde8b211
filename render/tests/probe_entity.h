/*
 * Stands in for a drawable entity: instead of producing geometry, it notes the GL state, the
 * call's arguments and its own weight at each draw, in call order. A test adds probes to a space,
 * renders, then reads the records, which pile up over several renders as nothing here clears them.
 */
#pragma once

#include "drawing_data.h"
#include "hatch.h"
#include "object.h"
#include "pooled_entity.h"

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <vector>

// An entity that records how the scene pass draws it instead of drawing.
class ProbeEntity : public mmObject {
public:
    struct Draw {
        int mode = 0;
        int lineWeight = 0;  // the entity's weight during the draw
        float glWidth = 0.0f;
        float colour[3] = {0, 0, 0};
        bool clip = false;
        ViewContext view;
    };
    std::vector<Draw> draws;
    bool stopsHatch = false;         // raises the hatch-stopped flag when drawn
    std::function<void()> onDraw;    // runs inside every draw

    ProbeEntity()
    {
        shown = true;
        lineWeight = 1;
        extent = {-1.0, -1.0, 1.0, 1.0};
    }

    void draw(const ViewContext& view, int mode, int, bool clip) override
    {
        Draw d;
        d.mode = mode;
        d.lineWeight = lineWeight;
        glGetFloatv(GL_LINE_WIDTH, &d.glWidth);
        GLfloat c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        d.colour[0] = c[0];
        d.colour[1] = c[1];
        d.colour[2] = c[2];
        d.clip = clip;
        d.view = view;
        draws.push_back(d);
        // Written at each draw, so a probe that does not stop also clears a flag raised by one
        // drawn before it.
        hatchRenderStopped() = stopsHatch;
        if (onDraw)
            onDraw();
    }

    std::vector<int> modes() const
    {
        std::vector<int> m;
        for (const Draw& d : draws)
            m.push_back(d.mode);
        return m;
    }
};

// The default colour is red, whose component sits in the low byte.
inline EntityHandle<ProbeEntity> addProbe(EntitySpace& space, int rgb = 0x0000FF)
{
    auto probe = makePooledEntity<ProbeEntity>();
    probe->color = rgb;
    probe->id = space.nextEntityId();
    AddEntity(space, probe);
    return probe;
}
