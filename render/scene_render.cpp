// The scene pass: model space with pan, zoom and orbit in a model view; the
// sheet, every viewport's view of model space and the paper-space entities
// in a layout. It leaves the matrices that picking uses until the next pass.
#include "opengl_view.h"

#include "background_rule.h"
#include "block_ref.h"
#include "command_output.h"
#include "dimension.h"
#include "frame_services.h"
#include "graphics_interlock.h"
#include "hatch.h"
#include "raster_image.h"
#include "raster_readers.h"
#include "render_flags.h"
#include "render_state.h"
#include "spline.h"
#include "stored_transform.h"
#include "text.h"
#include "viewport.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr int MaxOverlayHighlights = 99;

// What one entity pass shares.
struct PassState {
    ViewContext context;        // rectangle, zoom, offsets, transform, glyphs, grey
    bool clip = true;
    float ruleGrey = 1.0f;      // the grey the background rule compares with
    bool paperPass = false;
    bool skipTemporaryTwin = false;
    const mmObject* temporary = nullptr;
    RasterSettings raster;      // the pass's settings (model space)
};

void readCurrentTransform(ViewTransform& transform)
{
    double modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    storeTransform(transform, modelView);
}

// Line width from the entity's weight; with line weights shown, weights of 1
// or less draw 2 wide for this one draw. Returns the weight to put back.
int applyLineWidth(mmObject& entity, bool regen, bool output)
{
    const int stored = entity.lineWeight;
    float width = static_cast<float>(stored);
    if (displaySettings().lineWeightDisplay && stored <= 1) {
        width = 2.0f;
        if (entity.typeCode == EntityTypeBlockRef)
            entity.lineWeight = (output || regen) ? 2 : -1;
        else
            entity.lineWeight = 2;
    }
    // A width below 1 is refused by GL and would leave the last one in force.
    glLineWidth(std::max(width, 1.0f));
    return stored;
}

void restoreLineWeight(mmObject& entity, int stored)
{
    if (displaySettings().lineWeightDisplay)
        entity.lineWeight = stored;
}

// A raster image without valid settings: its outline, in the opposite grey.
void drawRasterOutline(const mmObject& image, double offX, double offY, float grey)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f - grey, 1.0f - grey, 1.0f - grey);
    glLineWidth(1.0f);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < image.vertices.count; ++i)
        glVertex3d(image.vertices[i].x - offX, image.vertices[i].y - offY, image.vertices[i].z);
    glEnd();
    glPopAttrib();
}

void refitSpline(mmSpline& spline)
{
    const int n = spline.vertices.count;
    std::vector<float> knots;
    std::vector<float> controlPoints;
    if (spline.interpolate(n, spline.order - 1, n + spline.order, spline.vertices, knots, controlPoints)) {
        spline.knots = std::move(knots);
        spline.controlPoints = std::move(controlPoints);
    }
    spline.tessellate();
}

// Rebuilds what an entity caches for display when the pass asks for it.
void prepareEntity(COpenGLView& view, mmObject& entity, bool paperPass, double offX, double offY)
{
    const bool regenOrOutput = view.regenDisplayLists || view.outputMode;
    switch (entity.typeCode) {
    case EntityTypeSpline: {
        auto& spline = static_cast<mmSpline&>(entity);
        spline.immediateMode = view.outputMode;
        if (view.refitSplines) {
            if (!paperPass)
                spline.setOffset(offX, offY);
            refitSpline(spline);
            if (!paperPass)
                spline.updateExtent();
        } else if (regenOrOutput) {
            spline.tessellate();
        }
        break;
    }
    case EntityTypeText:
        if (regenOrOutput)
            static_cast<mmText&>(entity).regenerate(view.glyphTable, view.greyLevel);
        break;
    case EntityTypeDimension:
        if (regenOrOutput)
            static_cast<mmDimension&>(entity).dimText.regenerate(view.glyphTable, view.greyLevel);
        break;
    case EntityTypeBlockRef:
        if (regenOrOutput || (!paperPass && view.refitSplines))
            static_cast<mmBlockRef&>(entity).regenerateChildren(view.glyphTable, view.greyLevel, view.outputMode);
        break;
    default:
        break;
    }
}

// Draws one raster image through its own path; returns whether a load from
// the file was attempted.
bool drawRasterImage(COpenGLView& view, GLTexture& image, RasterSettings& settings, bool paperPass,
                            double offX, double offY, float zoom)
{
    if (!settings.valid) {
        drawRasterOutline(image, offX, offY, view.greyLevel);
        return false;
    }
    bool attempted = false;
    bool visible = true;
    if (view.outputMode) {
        image.reloadTexture(settings);
    } else if (!paperPass && view.reloadRasters) {
        std::wstring key = image.fileName;
        if (image.defHandle > 0 && view.imageHandles) {
            auto named = view.imageHandles->find(image.defHandle);
            if (named != view.imageHandles->end())
                key = named->second;
        }
        const std::wstring path = settings.imageDefs[key].path;
        attempted = true;
        visible = loadTexture(image, path, settings, false) != LoadAnswerMissing;
    } else if (view.regenDisplayLists) {
        image.reloadTexture(settings);
    }
    if (visible)
        image.drawTiles(DrawModeNormal, zoom, offX, offY, view.greyLevel);
    if (view.imageDefs)
        *view.imageDefs = settings.imageDefs;
    return attempted;
}

void fillRasterSettings(COpenGLView& view, RasterSettings& settings)
{
    static const ImageDefMap noDefinitions;
    if (!view.drawing) {
        settings.valid = false;
        return;
    }
    RasterViewFlags flags;
    flags.outputRender = view.outputMode;
    flags.paperSpace = view.isLayout && view.paperSpaceActive;
    readRasterSettings(settings, view.isActiveViewOfFrame() ? &flags : nullptr, *view.drawing,
                       view.imageDefs ? *view.imageDefs : noDefinitions);
}

// The entities of one space in list order. Returns whether a hatch stopped
// its pattern and whether a raster load was attempted.
void drawEntityList(COpenGLView& view, EntityList& entities, PassState& pass, bool& hatchStopped,
                           bool& rasterAttempted)
{
    for (const EntityPtr& pointer : entities) {
        mmObject* entity = pointer.get();
        if (!entity || entity->erased || !entity->shown || entity->typeCode == EntityTypeViewport)
            continue;
        // The running command shows its own copy of an entity it edits.
        if (pass.skipTemporaryTwin && pass.temporary && !entity->selected && entity->id == pass.temporary->id)
            continue;
        applyEntityColour(entity->color, pass.ruleGrey);
        const int stored = applyLineWidth(*entity, view.regenDisplayLists, view.outputMode);
        prepareEntity(view, *entity, pass.paperPass, pass.context.offX, pass.context.offY);
        if (entity->typeCode == EntityTypeRasterImage) {
            auto& image = static_cast<GLTexture&>(*entity);
            if (pass.paperPass) {
                // Each paper-space image reads the settings afresh.
                RasterSettings own;
                fillRasterSettings(view, own);
                drawRasterImage(view, image, own, true, 0.0, 0.0, pass.context.zoom);
            } else {
                rasterAttempted |= drawRasterImage(view, image, pass.raster, false, pass.context.offX,
                                                   pass.context.offY, pass.context.zoom);
            }
        } else {
            entity->draw(pass.context, DrawModeNormal, GL_LINE_STRIP, pass.clip);
            hatchStopped |= hatchRenderStopped();
        }
        restoreLineWeight(*entity, stored);
    }
}

// A large selection is highlighted in the scene; up to 99 entities the
// overlay does it on every frame.
void drawSelectionHighlight(COpenGLView& view, EntitySpace& space, const ViewContext& context, bool clip)
{
    if (view.highlightCount <= MaxOverlayHighlights || !space.selection.highlighted())
        return;
    glLogicOp(GL_COPY);
    for (int32_t id : space.selection.ids()) {
        mmObject* entity = FindEntity(space, id);
        if (!entity)
            continue;
        applyEntityColour(entity->color, view.greyLevel);
        glLineWidth(std::max(static_cast<float>(entity->lineWeight), 1.0f));
        entity->draw(context, DrawModeNormal, GL_LINE_STRIP, clip);
        entity->draw(context, DrawModeSelected, GL_LINE_STRIP, clip);
    }
}

// The entity under the cursor, thickened in the opposite grey, then in its
// selected look.
void drawHover(COpenGLView& view, EntitySpace& space, const ViewContext& context)
{
    if (view.hoverId < 0)
        return;
    mmObject* entity = FindEntity(space, view.hoverId);
    if (!entity || entity->erased)
        return;
    const float c = 1.0f - view.greyLevel;
    glColor3f(c, c, c);
    const int stored = entity->lineWeight;
    entity->lineWeight = stored + 3;
    glLineWidth(std::max(static_cast<float>(entity->lineWeight), 1.0f));
    const int mode = entity->typeCode == EntityTypeBlockRef ? DrawModeHover : DrawModeNormal;
    entity->draw(context, mode, GL_LINE_STRIP, true);
    entity->lineWeight = stored;
    glLineWidth(1.0f);
    entity->draw(context, DrawModeSelected, GL_LINE_STRIP, true);
}

} // namespace

void COpenGLView::renderScene()
{
    glDisable(GL_MULTISAMPLE);
    glMatrixMode(GL_MODELVIEW);
    RenderFlags& flags = renderFlags();
    flags.drawPointMarkers = !isLayout && !outputMode;
    flags.paperSpaceRender = isLayout && paperSpaceActive;
    const bool paperActive = isLayout && paperSpaceActive;
    const Offset passOffset = paperActive ? Offset{} : coordOffset;
    // A 3D preset sees beyond the visible rectangle: no culling there.
    const bool clip = isLayout || viewPreset == 0;
    const bool lineWeights = displaySettings().lineWeightDisplay;
    const bool modelActive = !paperActive;

    PassState model;
    model.clip = clip;
    model.ruleGrey = isLayout ? 1.0f : greyLevel;
    model.skipTemporaryTwin = modelActive;
    model.temporary = temporaryEntity();
    model.context.zoom = currentZoom();
    model.context.offX = coordOffset.x;
    model.context.offY = coordOffset.y;
    model.context.glyphs = glyphTable;
    model.context.greyLevel = greyLevel;
    fillRasterSettings(*this, model.raster);

    bool hatchStopped = false;
    bool rasterAttempted = false;

    if (isLayout) {
        glPushMatrix();
        glTranslated(-(paperFrameWidth / 2), -(paperFrameHeight / 2), 0.0);
        if (outputMode)
            glScaled(pixelsPerMm, pixelsPerMm, 1.0);
    }
    glPushMatrix(); // the outer level
    if (isLayout) {
        if (!outputMode) {
            glTranslatef(-paperShiftX, -paperShiftY, 0.0f);
            glTranslated(paperPanX, -paperPanY, 0.0);
            glScaled(pixelsPerMm * paperZoom, pixelsPerMm * paperZoom, 1.0);
        }
        glGetDoublev(GL_MODELVIEW_MATRIX, paperMatrix);
        storeTransform(paperTransform, paperMatrix);
        glPushMatrix(); // the paper level
    }

    ViewportListsRef vp = viewports();
    const size_t viewportCount = vp.viewportIds.size();
    for (size_t i = 0; i < viewportCount; ++i) {
        if (!vp.has(static_cast<int>(i)))
            break;
        const int id = vp.viewportIds[i];
        glPushMatrix();
        glTranslatef(-vp.viewportShiftX[i], -vp.viewportShiftY[i], 0.0f);
        glTranslated(vp.viewportPanX[i], -vp.viewportPanY[i], 0.0);
        glScalef(vp.viewportZoom[i], vp.viewportZoom[i], 1.0f);

        if (!isLayout) {
            glGetDoublev(GL_MODELVIEW_MATRIX, planMatrix);
            if (bakeOrbit) {
                glPushMatrix();
                glLoadIdentity();
                glMultMatrixf(orbitMatrix);
                glTranslated(orbitCentre[0], orbitCentre[1], orbitCentre[2]);
                glRotatef(orbitAngles[0], 1.0f, 0.0f, 0.0f);
                glRotatef(orbitAngles[1], 0.0f, 1.0f, 0.0f);
                glRotatef(orbitAngles[2], 0.0f, 0.0f, 1.0f);
                glTranslated(-orbitCentre[0], -orbitCentre[1], -orbitCentre[2]);
                glGetFloatv(GL_MODELVIEW_MATRIX, orbitMatrix);
                glPopMatrix();
                orbitCentre[0] = orbitCentre[1] = orbitCentre[2] = 0.0;
                orbitAngles[0] = orbitAngles[1] = orbitAngles[2] = 0.0f;
                bakeOrbit = false;
            }
            glMultMatrixf(orbitMatrix);
            glTranslated(orbitCentre[0], orbitCentre[1], orbitCentre[2]);
            glRotatef(orbitAngles[0], 1.0f, 0.0f, 0.0f);
            glRotatef(orbitAngles[1], 0.0f, 1.0f, 0.0f);
            glRotatef(orbitAngles[2], 0.0f, 0.0f, 1.0f);
            glTranslated(-orbitCentre[0], -orbitCentre[1], -orbitCentre[2]);
            glGetDoublev(GL_MODELVIEW_MATRIX, modelMatrix);
            glGetDoublev(GL_MODELVIEW_MATRIX, orbitViewMatrix);
            glGetDoublev(GL_PROJECTION_MATRIX, projectionMatrix);
            storeTransform(modelTransform, modelMatrix);
            if (renderState().gridDisplay && !paperSpaceActive)
                drawGrid();
        }
        if (lineWeights)
            glEnable(GL_MULTISAMPLE);
        else
            glDisable(GL_MULTISAMPLE);
        if (id == currentViewportId) {
            glGetDoublev(GL_MODELVIEW_MATRIX, modelMatrix);
            storeTransform(modelTransform, modelMatrix);
        }

        double viewportRect[4] = {0.0, 0.0, 0.0, 0.0};
        mmViewport* viewport = nullptr;
        if (isLayout) {
            double matrix[16];
            glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
            if (!computeViewportRect(id, viewportRect, matrix)) {
                // No such viewport: no box, no entities, no frame.
                glPopMatrix();
                continue;
            }
            viewport = static_cast<mmViewport*>(FindEntity(*layout, id));
            glEnable(GL_SCISSOR_TEST);
            const int sx = static_cast<int>(std::trunc(viewportRect[0]));
            const int sy = static_cast<int>(std::trunc(viewportRect[1]));
            const int sw = static_cast<int>(std::trunc(viewportRect[2] - viewportRect[0]));
            const int sh = static_cast<int>(std::trunc(viewportRect[3] - viewportRect[1]));
            glScissor(sx, sy, std::max(sw, 0), std::max(sh, 0));
            glClearColor(greyLevel, greyLevel, greyLevel, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }

        drawUcsIcon(static_cast<int>(i));

        if (isLayout) {
            const DrawingRect& window = viewport->viewWindow;
            model.context.viewRect = window;
        } else {
            glGetDoublev(GL_PROJECTION_MATRIX, projectionMatrix);
            GLint port[4];
            glGetIntegerv(GL_VIEWPORT, port);
            const double vh = port[3];
            double z = 0.0;
            DrawingRect& r = model.context.viewRect;
            gluUnProject(0.0, vh - clientHeight, 1.0, modelMatrix, projectionMatrix, port, &r.minX, &r.minY, &z);
            gluUnProject(clientWidth, vh, 1.0, modelMatrix, projectionMatrix, port, &r.maxX, &r.maxY, &z);
        }

        if (suspendDrawing) {
            glPopMatrix();
            if (isLayout)
                glDisable(GL_SCISSOR_TEST);
            continue;
        }

        readCurrentTransform(model.context.transform);
        if (drawing) {
            std::lock_guard<std::mutex> exclusive(sceneGraphicsLock());
            drawEntityList(*this, drawing->model.entities, model, hatchStopped, rasterAttempted);
            if (modelActive) {
                drawSelectionHighlight(*this, drawing->model, model.context, clip);
                ViewContext hover = model.context;
                hover.offX = passOffset.x;
                hover.offY = passOffset.y;
                drawHover(*this, drawing->model, hover);
            }
        }
        glPopMatrix();

        if (isLayout) {
            glDisable(GL_SCISSOR_TEST);
            if (viewport && viewport->shown) {
                glLineWidth(std::max(static_cast<float>(viewport->lineWeight), 1.0f));
                applyEntityColour(viewport->color, greyLevel);
                ViewContext frame;
                frame.viewRect = {viewportRect[0], viewportRect[1], viewportRect[2], viewportRect[3]};
                frame.zoom = static_cast<float>(paperZoom);
                frame.glyphs = glyphTable;
                frame.greyLevel = greyLevel;
                readCurrentTransform(frame.transform);
                viewport->draw(frame, DrawModeNormal, GL_LINE_STRIP, false);
            }
        }
    }

    if (isLayout) {
        glPopMatrix(); // back to the paper transform
        if (!suspendDrawing) {
            PassState paper;
            paper.paperPass = true;
            paper.clip = true;
            paper.ruleGrey = greyLevel;
            paper.skipTemporaryTwin = paperSpaceActive;
            paper.temporary = temporaryEntity();
            paper.context.zoom = static_cast<float>(paperZoom);
            paper.context.glyphs = glyphTable;
            paper.context.greyLevel = greyLevel;
            paper.context.transform = paperTransform;
            double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
            pixelToWorld(0, clientHeight, x0, y0, true);
            pixelToWorld(clientWidth, 0, x1, y1, true);
            paper.context.viewRect = {x0, y0, x1, y1};
            if (!outputMode)
                drawPaperMask();
            if (layout) {
                drawEntityList(*this, layout->entities, paper, hatchStopped, rasterAttempted);
                // Paper-space highlights are drawn in the paper transform.
                if (paperSpaceActive) {
                    drawSelectionHighlight(*this, *layout, paper.context, true);
                    drawHover(*this, *layout, paper.context);
                }
            }
        }
    }

    glPopMatrix(); // the outer level
    if (isLayout)
        glPopMatrix();
    regenDisplayLists = false;
    refitSplines = false;
    if (rasterAttempted)
        reloadRasters = false;
    glDisable(GL_MULTISAMPLE);
    if (hatchStopped || hatchRenderStopped()) {
        commandOutput().echoMessage(HatchRenderStoppedWarning);
        hatchRenderStopped() = false;
    }
}
