// The scene pass: model space with pan, zoom and orbit in a model view; the
// sheet, every viewport's view of model space and the paper-space entities
// in a layout. It leaves the matrices that picking uses until the next pass.
#include "opengl_view.h"

#include "background_rule.h"
#include "block_ref.h"
#include "command_output.h"
#include "draw_anchor.h"
#include "dimension.h"
#include "frame_services.h"
#include "graphics_interlock.h"
#include "hatch.h"
#include "line_batch.h"
#include "linetype_table.h"
#include "picture_band.h"
#include "printed_line_width.h"
#include "raster_image.h"
#include "raster_readers.h"
#include "render_flags.h"
#include "render_state.h"
#include "selection_highlight.h"
#include "submission_pacing.h"
#include "screen_conversion.h"
#include "spline.h"
#include "text.h"
#include "viewport.h"
#include "viewport_clip.h"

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
    bool outputBuilt = false;   // a later band of a page: entities are built for paper
    DrawingRect lineRect;       // where batched lines can reach the target's pixels
    // What the viewport being drawn through leaves out.
    ViewportFrozenLayers frozen;
};

void loadTransform(const ViewTransform& transform)
{
    glLoadMatrixd(transform.modelView);
}

// With $PSLTSCALE on, a pattern seen through a layout viewport keeps its
// length on the sheet: the drawing's scale over the viewport's own.
double viewportLineTypeScale(const DrawingData& drawing, const mmViewport* viewport)
{
    const double ltScale = drawing.fileVariables.ltScale;
    if (!viewport || drawing.fileVariables.psltScale == 0)
        return ltScale;
    const double sheetHeight = viewport->extent.maxY - viewport->extent.minY;
    const double viewHeight = viewport->viewWindow.maxY - viewport->viewWindow.minY;
    if (!(sheetHeight > 0.0) || !(viewHeight > 0.0))
        return ltScale;
    return ltScale * viewHeight / sheetHeight;
}

// A reference draws its parts at their own widths; weight -1 tells it to
// widen the thin ones as line weights shown do. So does a dimension drawn
// from its file's block, or its lines would show thinner than built.
bool drawsBlockParts(const mmObject& entity)
{
    return entity.typeCode == EntityTypeBlockRef ||
           (entity.typeCode == EntityTypeDimension && unchangedFilePicture(static_cast<const mmDimension&>(entity)));
}

// Line width from the entity's weight; with line weights shown, weights of 1
// or less draw 2 wide for this one draw; on paper the weight in dots. Returns
// the weight to put back.
int applyLineWidth(mmObject& entity, bool regen, bool output)
{
    const int stored = entity.lineWeight;
    float width = static_cast<float>(stored);
    if (renderFlags().paperDotsPerMm > 0.0) {
        entity.lineWeight = drawnLineWidth(entity);
        width = static_cast<float>(entity.lineWeight);
    } else if (displaySettings().lineWeightDisplay && stored <= 1) {
        width = 2.0f;
        if (drawsBlockParts(entity))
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

// Rebuilds what an entity caches for display when the pass asks for it.
void prepareEntity(COpenGLView& view, mmObject& entity, const PassState& pass)
{
    const bool paperPass = pass.paperPass;
    // Splines follow the view's offset, which picking works in; a pass
    // drawing about another centre moves them as it draws them.
    const double offX = view.coordOffset.x;
    const double offY = view.coordOffset.y;
    const bool regenOrOutput = view.outputMode ? !pass.outputBuilt : view.regenDisplayLists;
    switch (entity.typeCode) {
    case EntityTypeSpline: {
        auto& spline = static_cast<mmSpline&>(entity);
        spline.immediateMode = view.outputMode;
        // The curve is the model's: a new offset moves its frame, never its
        // shape.
        if (view.refitSplines && !paperPass) {
            spline.rebase(offX, offY);
            spline.updateExtent();
        }
        if (regenOrOutput)
            spline.tessellate();
        break;
    }
    case EntityTypeText:
    case EntityTypeMText:
        // Colours are frozen into a text when it is built: paper and window
        // each build their own.
        if (regenOrOutput)
            static_cast<mmTextBase&>(entity).regenerate(view.glyphTable, view.greyLevel);
        break;
    case EntityTypeDimension:
        // A dimension drawn from its file's block caches it as a reference does.
        if (regenOrOutput || (!paperPass && view.refitSplines))
            static_cast<mmDimension&>(entity).regenerateTexts(view.glyphTable, view.greyLevel, view.outputMode);
        break;
    case EntityTypeBlockRef:
        if (regenOrOutput || (!paperPass && view.refitSplines))
            static_cast<mmBlockRef&>(entity).regenerateChildren(view.glyphTable, view.greyLevel, view.outputMode);
        break;
    default:
        break;
    }
}

// An image whose file did not load is named with the reason, once for
// each reason.
void reportImageFailure(const std::wstring& key, RasterImageDef& def)
{
    if (def.failure.empty() || def.failure == def.reportedFailure)
        return;
    def.reportedFailure = def.failure;
    commandOutput().echoMessage(L"Image \"" + key + L"\" is not shown: " + def.failure + L".");
}

// Loads one image's picture as the pass asks; false when its file is
// missing. attempted is set when a load from the file was tried. An image
// in a block reference that has its picture keeps it through a regeneration:
// every reference of the block would read the file again.
bool loadRasterImage(COpenGLView& view, GLTexture& image, RasterSettings& settings, const PassState& pass,
                     bool inBlock, bool& attempted)
{
    bool visible = true;
    if (view.outputMode) {
        if (!pass.outputBuilt)
            image.reloadTexture(settings);
    } else if (!pass.paperPass && view.reloadRasters) {
        std::wstring key = image.fileName;
        if (image.defHandle > 0 && view.imageHandles) {
            auto named = view.imageHandles->find(image.defHandle);
            if (named != view.imageHandles->end())
                key = named->second;
        }
        const std::wstring path = settings.imageDefs[key].path;
        attempted = true;
        visible = loadPlacedTexture(image, path, settings) != LoadAnswerMissing;
        reportImageFailure(key, settings.imageDefs[key]);
    } else if (view.regenDisplayLists && !(inBlock && image.textures)) {
        image.reloadTexture(settings);
    }
    if (view.imageDefs)
        *view.imageDefs = settings.imageDefs;
    return visible;
}

// Draws one raster image through its own path; returns whether a load from
// the file was attempted.
bool drawRasterImage(COpenGLView& view, GLTexture& image, RasterSettings& settings, const PassState& pass,
                     double offX, double offY, float zoom)
{
    if (!settings.valid) {
        drawRasterOutline(image, offX, offY, view.greyLevel);
        return false;
    }
    bool attempted = false;
    if (loadRasterImage(view, image, settings, pass, false, attempted))
        image.drawTiles(DrawModeNormal, zoom, offX, offY, view.greyLevel);
    return attempted;
}

// The images of a block reference, nested ones too, load their pictures
// with the scene's; the reference draws them turned and scaled with its
// other children. Returns whether a load from a file was attempted.
bool loadBlockImages(COpenGLView& view, mmBlockRef& reference, RasterSettings& settings, const PassState& pass)
{
    bool attempted = false;
    for (const EntityPtr& child : reference.children) {
        if (child->typeCode == EntityTypeRasterImage)
            loadRasterImage(view, static_cast<GLTexture&>(*child), settings, pass, true, attempted);
        else if (child->typeCode == EntityTypeBlockRef)
            attempted |= loadBlockImages(view, static_cast<mmBlockRef&>(*child), settings, pass);
    }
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
    SolidLineBatch lines;
    ViewContext lineView = pass.context;
    lineView.viewRect = pass.lineRect;
    const bool lineWeights = displaySettings().lineWeightDisplay;
    const double paperDots = renderFlags().paperDotsPerMm;
    int lastRgb = -1;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    // The colour and width the last entity leaves in GL, drawn or clipped.
    float lastWidth = 1.0f;
    bool lastBatched = false;
    for (const EntityPtr& pointer : entities) {
        mmObject* entity = pointer.get();
        if (!entity || entity->erased || !entity->shown || entity->typeCode == EntityTypeViewport ||
            pass.frozen.hides(*entity))
            continue;
        // The running command draws its own entity, or its own copy of one it
        // edits (which carries its id), over the scene.
        if (pass.skipTemporaryTwin && pass.temporary && !entity->selected &&
            (entity == pass.temporary || entity->id == pass.temporary->id))
            continue;
        if (SolidLineBatch::accepts(*entity)) {
            if (entity->color != lastRgb) {
                entityDrawColour(entity->color, pass.ruleGrey, colour);
                lastRgb = entity->color;
            }
            const int weight = entity->lineWeight;
            if (paperDots > 0.0)
                lastWidth = static_cast<float>(printedLineDots(lineweightHundredths(*entity), paperDots));
            else
                lastWidth = std::max(lineWeights && weight <= 1 ? 2.0f : static_cast<float>(weight), 1.0f);
            lastBatched = true;
            if (!(pass.clip && SolidLineBatch::outside(*entity, lineView)))
                lines.add(*entity, pass.context, colour, lastWidth);
            continue;
        }
        lastBatched = false;
        lines.flush();
        lines.forgetWidth();
        applyEntityColour(entity->color, pass.ruleGrey);
        const int stored = applyLineWidth(*entity, view.regenDisplayLists, view.outputMode);
        prepareEntity(view, *entity, pass);
        if (entity->typeCode == EntityTypeRasterImage) {
            auto& image = static_cast<GLTexture&>(*entity);
            if (pass.paperPass) {
                // Each paper-space image reads the settings afresh.
                RasterSettings own;
                fillRasterSettings(view, own);
                drawRasterImage(view, image, own, pass, 0.0, 0.0, pass.context.zoom);
            } else {
                rasterAttempted |= drawRasterImage(view, image, pass.raster, pass, pass.context.offX,
                                                   pass.context.offY, pass.context.zoom);
            }
        } else {
            const bool loadPass = view.outputMode || view.reloadRasters || view.regenDisplayLists;
            if (entity->typeCode == EntityTypeBlockRef && loadPass) {
                auto& reference = static_cast<mmBlockRef&>(*entity);
                if (pass.paperPass) {
                    RasterSettings own;
                    fillRasterSettings(view, own);
                    if (own.valid)
                        loadBlockImages(view, reference, own, pass);
                } else if (pass.raster.valid) {
                    rasterAttempted |= loadBlockImages(view, reference, pass.raster, pass);
                }
            }
            entity->draw(pass.context, DrawModeNormal, GL_LINE_STRIP, pass.clip);
            hatchStopped |= hatchRenderStopped();
        }
        restoreLineWeight(*entity, stored);
        paceSubmission(entity->vertices.count);
    }
    lines.flush();
    if (lastBatched) {
        glColor3f(colour[0], colour[1], colour[2]);
        glLineWidth(lastWidth);
    }
}

// The part of the view rectangle whose batched lines can reach the rows of
// a page band: the band's rows and half the widest line GL draws either
// side, seen through the transform. The whole view outside a band.
DrawingRect bandLineRect(const DrawingRect& view, const ViewTransform& through, const RenderTarget& target,
                         const PictureBand& band)
{
    if (band.rows <= 0)
        return view;
    GLfloat widths[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, widths);
    const int margin = static_cast<int>(std::ceil(widths[1] / 2.0f)) + 2;
    const int top = target.height - band.rowsBelow - band.rows - margin;
    const int bottom = target.height - band.rowsBelow + margin;
    const int corners[4][2] = {{-margin, top}, {target.width + margin, top}, {-margin, bottom},
                               {target.width + margin, bottom}};
    DrawingRect reach{ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    for (const auto& corner : corners) {
        double x = 0.0;
        double y = 0.0;
        if (!screenToWorld(corner[0], corner[1], x, y, through))
            return view;
        reach.minX = std::min(reach.minX, x);
        reach.minY = std::min(reach.minY, y);
        reach.maxX = std::max(reach.maxX, x);
        reach.maxY = std::max(reach.maxY, y);
    }
    return {std::max(view.minX, reach.minX), std::max(view.minY, reach.minY), std::min(view.maxX, reach.maxX),
            std::min(view.maxY, reach.maxY)};
}

// A large selection is highlighted in the scene; up to 99 entities the
// overlay does it on every frame.
void drawSelectionHighlight(COpenGLView& view, EntitySpace& space, const ViewContext& context, bool clip)
{
    if (view.highlightCount <= MaxOverlayHighlights || !space.selection.highlighted())
        return;
    glLogicOp(GL_COPY);
    drawHighlightedSelection(space, context, view.greyLevel, clip);
}

} // namespace

void COpenGLView::renderScene()
{
    // A print renders without a paint of the window, perhaps after another
    // drawing's.
    setLineTypeDrawingUnits(drawing && drawing->fileVariables.measurement == 1);
    setLineTypeScale(drawing ? drawing->fileVariables.ltScale : 1.0);
    glDisable(GL_MULTISAMPLE);
    glMatrixMode(GL_MODELVIEW);
    // Output goes on white paper: every colour, text and raster follows the
    // background rule for white while it is drawn.
    const float windowGrey = greyLevel;
    if (outputMode)
        greyLevel = 1.0f;
    RenderFlags& flags = renderFlags();
    flags.drawPointMarkers = !isLayout && !outputMode;
    // A printed page (a picture with paper metrics) takes physical widths.
    const bool onPaper = outputMode && outputTarget && outputTarget->dotsPerMm > 0.0;
    flags.paperDotsPerMm = onPaper ? outputTarget->dotsPerMm : 0.0;
    setPrintedLayers(onPaper && drawing ? &drawing->layers : nullptr);
    flags.paperSpaceRender = isLayout && paperSpaceActive;
    const bool paperActive = isLayout && paperSpaceActive;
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
    PictureBand& band = pictureBand();
    model.outputBuilt = outputMode && band.rows > 0 && band.entitiesOnPaper;

    // The pass draws with what updateTransforms computed from the view's
    // numbers; nothing is read back from GL.
    updateTransforms();
    const RenderTarget target = renderTarget();
    const int rowsBelow = band.rowsBelow;
    glViewport(0, -rowsBelow, target.width, target.height);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(paperTransform.projection);
    glMatrixMode(GL_MODELVIEW);

    glPushMatrix(); // the outer level
    if (isLayout) {
        loadTransform(paperTransform);
        glPushMatrix(); // the paper level
    }

    ViewportListsRef vp = viewports();
    const size_t viewportCount = std::min(vp.viewportIds.size(), viewportTransforms.size());
    for (size_t i = 0; i < viewportCount; ++i) {
        const int id = vp.viewportIds[i];
        const ViewTransform& through = viewportTransforms[i];
        glPushMatrix();
        loadTransform(through);
        if (lineWeights)
            glEnable(GL_MULTISAMPLE);
        else
            glDisable(GL_MULTISAMPLE);
        double viewportRect[4] = {0.0, 0.0, 0.0, 0.0};
        mmViewport* viewport = nullptr;
        mmObject* clipBoundary = nullptr;
        if (isLayout) {
            if (!computeViewportRect(id, viewportRect, through)) {
                // No such viewport: no box, no entities, no frame.
                glPopMatrix();
                continue;
            }
            viewport = static_cast<mmViewport*>(FindEntity(*layout, id));
            clipBoundary = viewportClipBoundary(*layout, *viewport);
            glEnable(GL_SCISSOR_TEST);
            const int sx = static_cast<int>(std::trunc(viewportRect[0]));
            const int sy = static_cast<int>(std::trunc(viewportRect[1]));
            const int sw = static_cast<int>(std::trunc(viewportRect[2] - viewportRect[0]));
            const int sh = static_cast<int>(std::trunc(viewportRect[3] - viewportRect[1]));
            glScissor(sx, sy - rowsBelow, std::max(sw, 0), std::max(sh, 0));
            glClearColor(greyLevel, greyLevel, greyLevel, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }

        DrawingRect visible;
        if (isLayout) {
            visible = viewport->viewWindow;
        } else {
            screenToWorld(0, target.height, visible.minX, visible.minY, modelTransform);
            screenToWorld(target.width, 0, visible.maxX, visible.maxY, modelTransform);
        }
        // Single precision holds only near the point drawn about: the pass
        // draws about the centre of what it shows, the rest in doubles.
        const DrawAnchor anchor = drawAnchor(*this, visible, through);
        const ViewTransform anchored = anchoredTransform(through, anchor.x - coordOffset.x, anchor.y - coordOffset.y);
        loadTransform(anchored);
        model.context.offX = anchor.x;
        model.context.offY = anchor.y;
        model.context.viewRect = {visible.minX + coordOffset.x - anchor.x, visible.minY + coordOffset.y - anchor.y,
                                  visible.maxX + coordOffset.x - anchor.x, visible.maxY + coordOffset.y - anchor.y};
        if (!isLayout && renderState().gridDisplay && !paperSpaceActive && !outputMode)
            drawGrid(anchor.x, anchor.y);
        drawUcsIcon(static_cast<int>(i), anchor.x, anchor.y);

        if (suspendDrawing) {
            glPopMatrix();
            if (isLayout)
                glDisable(GL_SCISSOR_TEST);
            continue;
        }

        model.context.transform = anchored;
        model.frozen = ViewportFrozenLayers(viewport, drawing);
        model.frozen.applyTo(model.context);
        model.lineRect = bandLineRect(model.context.viewRect, anchored, target, band);
        // Curves are divided for the pixels or printer dots they land on,
        // through a layout viewport too.
        if (onPaper || isLayout)
            model.context.zoom = pixelsPerUnit(through);
        if (drawing) {
            std::lock_guard<std::mutex> exclusive(sceneGraphicsLock());
            if (isLayout)
                setLineTypeScale(viewportLineTypeScale(*drawing, viewport));
            drawEntityList(*this, drawing->model.entities, model, hatchStopped, rasterAttempted);
            if (modelActive && !outputMode) {
                drawSelectionHighlight(*this, drawing->model, model.context, clip);
            }
        }
        glPopMatrix();

        if (isLayout) {
            ViewContext frame;
            frame.viewRect = {viewportRect[0], viewportRect[1], viewportRect[2], viewportRect[3]};
            frame.zoom = onPaper ? pixelsPerUnit(paperTransform) : static_cast<float>(paperZoom);
            frame.glyphs = glyphTable;
            frame.greyLevel = greyLevel;
            frame.transform = paperTransform;
            // A clipped viewport's outline is its boundary entity, drawn
            // with the sheet.
            if (clipBoundary)
                maskOutsideClipBoundary(*clipBoundary, frame, viewport->extent, greyLevel);
            glDisable(GL_SCISSOR_TEST);
            if (viewport && viewport->shown && !clipBoundary) {
                glLineWidth(std::max(static_cast<float>(drawnLineWidth(*viewport)), 1.0f));
                applyEntityColour(viewport->color, greyLevel);
                viewport->draw(frame, DrawModeNormal, GL_LINE_STRIP, false);
            }
        }
    }

    if (isLayout) {
        glPopMatrix(); // back to the paper transform
        if (drawing)
            setLineTypeScale(drawing->fileVariables.ltScale);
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
            pixelToWorld(0, target.height, x0, y0, true);
            pixelToWorld(target.width, 0, x1, y1, true);
            paper.context.viewRect = {x0, y0, x1, y1};
            paper.lineRect = bandLineRect(paper.context.viewRect, paperTransform, target, band);
            paper.outputBuilt = model.outputBuilt;
            if (onPaper)
                paper.context.zoom = pixelsPerUnit(paperTransform);
            if (!outputMode)
                drawPaperMask();
            if (layout) {
                drawEntityList(*this, layout->entities, paper, hatchStopped, rasterAttempted);
                // Paper-space highlights are drawn in the paper transform.
                if (paperSpaceActive && !outputMode) {
                    drawSelectionHighlight(*this, *layout, paper.context, true);
                }
            }
        }
    }

    glPopMatrix(); // the outer level
    band.entitiesOnPaper = outputMode && band.rows > 0;
    regenDisplayLists = false;
    refitSplines = false;
    flags.paperDotsPerMm = 0.0;
    setPrintedLayers(nullptr);
    if (outputMode) {
        greyLevel = windowGrey;
        // Texts were built for the paper; the window builds them again.
        regenDisplayLists = windowGrey != 1.0f;
    }
    if (rasterAttempted)
        reloadRasters = false;
    glDisable(GL_MULTISAMPLE);
    if (hatchStopped || hatchRenderStopped()) {
        commandOutput().echoMessage(HatchRenderStoppedWarning);
        hatchRenderStopped() = false;
    }
}
