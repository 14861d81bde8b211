#pragma once

#include "carried_records.h"
#include "entity_handle.h"
#include "id_index.h"
#include "layer.h"
#include "layout_plot_settings.h"
#include "raster_image_def.h"
#include "selection_set.h"
#include "stored_model_view.h"
#include "text_style_table.h"
#include "undo_ring.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class mmObject;
class mmBlock;

using EntityList = std::vector<EntityPtr>;
// Block id -> block definition.
using BlockMap = std::map<int32_t, std::shared_ptr<mmBlock>>;

// One space of a drawing: model space, or the paper space of one layout.
// Ids are unique within a space; each space counts its own.
struct EntitySpace {
    EntityList entities;  // draw order: later ones are drawn over earlier ones
    IdIndex index;        // object id -> position in entities
    BlockMap blocks;
    SelectionSet selection;
    int32_t nextId = 0;   // the id the next new entity of this space takes

    EntitySpace() = default;
    EntitySpace(const EntitySpace&) = delete;
    EntitySpace& operator=(const EntitySpace&) = delete;

    // Returns the next object id and advances the counter.
    int32_t nextEntityId() { return nextId++; }

    // Appends without checking the id or announcing it, and points the index
    // at the new position (overwriting an entry for the id). For file
    // readers, the clipboard and the draw-order commands. A null pointer is
    // ignored.
    void appendEntity(EntityPtr entity);
    // Puts the entity at the list position, moving the later ones back by
    // one; the index is left alone (the caller repairs it). False, with
    // nothing changed, for a null entity or a position outside 0..size.
    bool insertEntityAt(int32_t position, EntityPtr entity);
    // The entity's list position; -1 when the id is not indexed.
    int32_t indexOfEntity(int32_t id) const;
    // The entity with the id as a shared pointer; empty when absent.
    EntityPtr findEntityPtr(int32_t id) const;
    // The list's element holding the entity with the id; null when none.
    const EntityPtr* slotOf(int32_t id) const;
    // Sets the entity's erased flag; it stays in the list and the index.
    // False when the id is absent.
    bool eraseEntity(int32_t id);
    // Empties the list, the index, the blocks and the selection.
    void clear();
};

// Adds an entity that already has its id (take one with nextEntityId first):
// appends it, indexes it unless the id is indexed already (the old position
// then stays) and announces it to the extension modules. An entity with a
// negative id (or a null pointer) is ignored: false, nothing changed,
// nothing announced.
bool AddEntity(EntitySpace& space, EntityPtr entity);
// The entity with the id in the space; null when the id is not indexed.
mmObject* FindEntity(const EntitySpace& space, int32_t id);

// Block definitions of a space. addBlock adds the block unless it is null,
// its id is negative or the id is taken (the old block then stays); false
// when nothing was added. removeBlock is false when the id is absent;
// findBlock gives null then.
bool addBlock(EntitySpace& space, std::shared_ptr<mmBlock> block);
bool removeBlock(EntitySpace& space, int32_t id);
mmBlock* findBlock(const EntitySpace& space, int32_t id);

// The paper space of one layout, with the view state of each of its
// viewports. The seven viewport lists are indexed alike by the viewport
// index that each viewport entity keeps.
struct LayoutSpace : EntitySpace {
    // The tab's name; empty gives "Layout" and the layout's number from 1.
    std::wstring name;
    LayoutPlotSettings plotSettings;
    // The layout a read file had active; a save makes it the active one
    // again, wherever its tab stands.
    bool activeInFile = false;
    std::vector<int32_t> viewportIds;
    std::vector<double> viewportShiftX; // anchor, pixels
    std::vector<double> viewportShiftY;
    std::vector<double> viewportPanX;   // pixels
    std::vector<double> viewportPanY;
    std::vector<float> viewportZoom;    // pixels per drawing unit
    std::vector<double> viewportScale;  // plot scale

    // Registers a new viewport with zero pan and zoom and scale 1; returns
    // its viewport index.
    int32_t appendViewport(int32_t id);
    // Drops the entries at the index; the later ones move down. False when
    // the index is outside the lists.
    bool removeViewport(int32_t index);

    // One viewport's entries across the seven lists.
    struct ViewportEntries {
        double shiftX = 0.0;
        double shiftY = 0.0;
        double panX = 0.0;
        double panY = 0.0;
        float zoom = 1.0f;
        double scale = 1.0;
    };
    // The entries of erased viewports by id, so that undoing the erase
    // brings their view back.
    std::map<int32_t, ViewportEntries> erasedViewportEntries;
};

// One variable of a file's HEADER: its name ("$LIMMIN") and its value
// pairs, the values as read.
struct FileHeaderVariable {
    std::wstring name;
    std::vector<CarriedPair> pairs;
};

// Header variables that a drawing file carries and saving writes back as
// read; a new drawing has the template's values.
struct DrawingFileVariables {
    int32_t insUnits = 4;    // $INSUNITS: 4 millimetres
    int32_t measurement = 1; // $MEASUREMENT: 1 metric
    double ltScale = 1.0;    // $LTSCALE
    double celtScale = 1.0;  // $CELTSCALE: the linetype scale new entities take
    int32_t psltScale = 1;   // $PSLTSCALE: 1 scales patterns seen through a layout viewport to the sheet
    int32_t pdMode = 0;      // $PDMODE
    // $PLIMMIN and $PLIMMAX: the paper space limits, what other programs
    // take for the sheet a layout without plot settings prints on.
    double paperLimitsMinX = 0.0;
    double paperLimitsMinY = 0.0;
    double paperLimitsMaxX = 12.0;
    double paperLimitsMaxY = 9.0;
    // Every variable of the file's HEADER in the file's order. A save writes
    // each back as read, but for what the drawing holds itself (the fields
    // above, the current layer and dimension style, the handle seed, the
    // version and code page).
    std::vector<FileHeaderVariable> header;
    // The current dimension style as the file was read: while the current
    // style still says the same, the header's dimension variables are
    // written as read, else they follow the current style.
    std::optional<DimStyle> headerDimStyle;
};

// The database of one open drawing: model space, one record per layout,
// layers, dimension styles, id counters, the current layer and style, and the
// undo ring.
class DrawingData {
public:
    DrawingData() = default;
    DrawingData(const DrawingData&) = delete;
    DrawingData& operator=(const DrawingData&) = delete;

    EntitySpace model;
    // Temporary entities an extension module draws between its graphics
    // start and flush; never saved.
    EntityList pendingModuleGraphics;
    LayerMap layers;
    DimStyleMap dimStyles;
    TextStyleTable textStyles; // as read; saving writes them back

    int32_t nextBlockId = 0;
    int32_t nextLayerId = 0;
    int32_t currentLayer = 0;
    int32_t nextDimStyleId = 0;
    int32_t currentDimStyle = 0;
    int32_t nextImageDefHandle = 0;
    int32_t currentLineType = 0; // linetype setting new entities get, 0 ByLayer
    // The number in the next "*D" dimension block name (see
    // nextDimensionBlockName); never reset, so no name is handed out twice.
    int64_t nextDimensionBlockNumber = 1;

    UndoRing undo;

    // Raster image definitions by file key, and the file name of each image
    // definition handle read from a file.
    ImageDefMap imageDefs;
    ImageHandleMap imageHandles;
    DrawingFileVariables fileVariables;
    // The model layout's plot settings as a file gave them; none for a
    // drawing made here.
    std::optional<LayoutPlotSettings> modelPlotSettings;
    // The model view the file stores for other programs.
    StoredModelView activeView;
    // What a file held that the drawing does not read, written back on save.
    CarriedRecords carried;
    // The folder of the file the drawing was read from; relative image
    // paths are found beside it.
    std::wstring fileFolder;

    // Edge of the square raster tiles in texels and whether the GL offers
    // automatic mipmaps; set by the drawing view when its context starts.
    int32_t rasterTileSize = 0;
    bool autoMipmaps = false;

    // Empties model space, the layers, the dimension and text styles, sets every
    // counter and the undo ring's counters to 0, then adds dimension style
    // "Standard" and layer "0". Layouts and module graphics stay.
    void reset();
    // What opening a file does before reading: the id counters, the current
    // layer and style and the undo counters become 0; nothing is emptied.
    void resetCounters();

    // Adds a layout with an empty paper space; the record lives as long as
    // the drawing.
    LayoutSpace& addLayout();
    int32_t layoutCount() const { return static_cast<int32_t>(layouts_.size()); }
    // Moves the layout at index from to index to, the ones between shifting
    // by one; every record stays where it is in memory. Nothing happens when
    // either index is outside the layouts.
    void moveLayout(int32_t from, int32_t to);
    // The layout at the index; null outside 0..layoutCount()-1.
    LayoutSpace* layout(int32_t index);
    const LayoutSpace* layout(int32_t index) const;

    // The id of the first layer, in ascending id order, whose name equals
    // the text exactly; 0 when none.
    int32_t findLayerIdByName(const std::wstring& name) const;
    // The first block of model space, in ascending id order, whose name
    // equals the text ignoring case; null when none. Layouts' blocks are not
    // searched.
    mmBlock* findBlockByName(const std::wstring& name) const;
    // Copies every layer into the clipboard's layer map under the same ids
    // (the caller empties the map first).
    void copyLayerMapToClipboard(LayerMap& clipboard) const;

private:
    std::vector<std::unique_ptr<LayoutSpace>> layouts_;
};
