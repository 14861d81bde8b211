#pragma once

#include "drawing_data.h"
#include "picture_grid.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Makes the explorer's 70 x 70 pictures off screen. init must succeed before
// any picture is asked for; a picture that cannot be made gives nothing.
class BlockPictureRenderer {
public:
    virtual ~BlockPictureRenderer() = default;
    virtual bool init(int width, int height) = 0;
    virtual std::optional<QImage> renderBlock(const EntityList& entities) = 0;
};

// Makes the explorer's renderer, on its first picture; may give null.
using BlockPictureRendererFactory = std::function<std::unique_ptr<BlockPictureRenderer>()>;

// Where the explorer's double click goes: a command word run as a typed
// line, and a block name handed over as plain text, which is never taken
// for a module's prefix command or expression.
class ExplorerCommandLine {
public:
    virtual ~ExplorerCommandLine() = default;
    virtual void executeLine(const QString& text) = 0;
    virtual void sendLiteralText(const QString& text) = 0;
};

// The "Block Explorer" pane's content: every block definition of the active
// drawing as a picture, three a row; a double click inserts the block. A
// fill lists every block's name at once and makes the pictures of the
// places in the pane's window only: for FillSliceMs at once and the rest a
// slice each FillPauseMs from the event loop. Places scrolled or resized
// into the window get theirs the same way, so a drawing of thousands of
// blocks (or of blocks nested thousands deep) opens and takes keys at once.
class CBlockExplorerDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int DragTimer = 501;
    static constexpr int ThrowTimer = 502;
    static constexpr int TileSize = 70;
    static constexpr int FillSliceMs = 40;
    static constexpr int FillPauseMs = 200;

    CBlockExplorerDlg(BlockPictureRendererFactory renderers, ExplorerCommandLine* commandLine,
                      QWidget* parent = nullptr);

    // Lists each block of the drawing (null: none) from place 0; the caller
    // clears first. The drawing must outlive its listing or be cleared from
    // the explorer first.
    void fillFromDrawing(const DrawingData* drawing);
    // Appends one block after the last place.
    void addBlock(const mmBlock* block);
    // Whether pictures of places in the window are still to come.
    bool filling() const;
    void clear();
    // Empties the explorer and fills it from the drawing.
    void refill(const DrawingData* drawing);
    // Whether the last refill was from this drawing (and nothing cleared it
    // since): a drawing switch refills only an explorer showing another one.
    bool shows(const DrawingData* drawing) const { return drawing && shownDrawing_ == drawing; }
    // The pictures made since the last fill.
    int picturesMade() const { return picturesMade_; }

    PictureGrid* grid() const { return grid_; }

private:
    // A place of the grid and the block it shows.
    struct Place {
        int32_t blockId = -1;
        bool pictured = false;
        // A failed picture leaves a blank tile (an added block) instead of
        // an empty place (a block of the fill).
        bool blankOnFailure = false;
    };

    void onTileDoubleClicked(int index);
    // Makes the pictures of the places in the window still to come, for up
    // to FillSliceMs; the rest follow after FillPauseMs.
    void fillSlice();
    // Makes the place's picture of the block (null: gone since).
    void picture(int index, const mmBlock* block);
    bool ensureRenderer();
    const mmBlock* blockOf(int32_t id) const;

    BlockPictureRendererFactory renderers_;
    ExplorerCommandLine* commandLine_;
    PictureGrid* grid_;
    const DrawingData* shownDrawing_ = nullptr;
    std::unique_ptr<BlockPictureRenderer> renderer_;
    std::vector<Place> places_;
    int picturesMade_ = 0;
    QTimer fillTimer_;
};

// Whether the explorer lists the block: it has entities and is no anonymous
// block.
bool explorerListsBlock(const mmBlock& block);

// Refills the explorer in a pane (nothing when the pane holds none) from the
// drawing. Without GL windows (the offscreen platform) nothing can draw the
// pictures, so the explorer is only emptied.
void refillBlockExplorer(QWidget* paneContent, const DrawingData* drawing);
// Whether the explorer in the pane lists this drawing's blocks (true when the
// pane holds no explorer: there is nothing to refill).
bool blockExplorerShows(QWidget* paneContent, const DrawingData* drawing);
// Empties the explorer when it lists the blocks of a drawing being closed.
void forgetInBlockExplorer(QWidget* paneContent, const DrawingData* drawing);
