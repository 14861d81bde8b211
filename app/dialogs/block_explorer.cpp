/*
 * Lists a drawing's blocks as named places in a picture grid and draws their pictures in short
 * slices. places_ runs parallel to the grid's places, so an index means the same block in both. A
 * fill adds the names first, then fillSlice draws the places in the window and rearms fillTimer_
 * while some are left; scrolling or resizing starts the same timer. Places hold block ids, not
 * pointers, and each id is looked up in shownDrawing_ just before drawing.
 */
#include "block_explorer.h"

#include "block.h"
#include "dialog_look.h"
#include "drawing_view_widget.h"
#include "insertable_blocks.h"
#include "message_box.h"
#include "renderer_failed.h"
#include "system_variables.h"

#include <QElapsedTimer>
#include <QVBoxLayout>

bool explorerListsBlock(const mmBlock& block)
{
    return !block.entities.empty() && listsBlock(block);
}

CBlockExplorerDlg::CBlockExplorerDlg(BlockPictureRendererFactory renderers, ExplorerCommandLine* commandLine,
                                     QWidget* parent)
    : QWidget(parent), renderers_(std::move(renderers)), commandLine_(commandLine),
      grid_(new PictureGrid({3, DragTimer, ThrowTimer, 2002, QStringLiteral("BlockContainer"), true}, this))
{
    setDialogBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    connect(grid_, &PictureGrid::tileDoubleClicked, this, &CBlockExplorerDlg::onTileDoubleClicked);
    fillTimer_.setSingleShot(true);
    connect(&fillTimer_, &QTimer::timeout, this, &CBlockExplorerDlg::fillSlice);
    // Places that come into the window get their pictures from the event
    // loop, once the scrolling or resizing has settled.
    connect(grid_, &PictureGrid::placesMoved, this, [this] {
        // A timer already running is left alone, so scrolling does not cut short the pause between
        // slices; the pending slice scans all places and picks up the new ones too.
        if (!fillTimer_.isActive() && filling())
            fillTimer_.start(0);
    });
}

void CBlockExplorerDlg::clear()
{
    fillTimer_.stop();
    // Cleared together with the grid, because both are addressed by the same index.
    places_.clear();
    // The renderer stays for the next drawing: each new one makes a GL
    // context, and the driver keeps part of every context it made.
    grid_->clear();
    shownDrawing_ = nullptr;
}

void CBlockExplorerDlg::refill(const DrawingData* drawing)
{
    clear();
    fillFromDrawing(drawing);
    // Set even when the fill returned early for want of a renderer, so shows() is true for this
    // drawing all the same.
    shownDrawing_ = drawing;
}

bool CBlockExplorerDlg::ensureRenderer()
{
    if (renderer_)
        return true;
    std::unique_ptr<BlockPictureRenderer> renderer = renderers_ ? renderers_() : nullptr;
    if (!renderer || !renderer->init(TileSize, TileSize)) {
        // renderer_ stays null after a failure, so the next call tries again and shows the message
        // again if that fails too.
        showMessageBox(QString::fromWCharArray(rendererFailedMessage), this);
        return false;
    }
    renderer_ = std::move(renderer);
    return true;
}

void CBlockExplorerDlg::fillFromDrawing(const DrawingData* drawing)
{
    picturesMade_ = 0;
    if (!ensureRenderer() || !drawing)
        return;
    // Must be set before fillSlice, which finds the blocks through it.
    shownDrawing_ = drawing;
    for (const auto& [id, block] : drawing->model.blocks) {
        if (block && explorerListsBlock(*block)) {
            grid_->addPlace(QString::fromStdWString(block->name));
            places_.push_back({id, false, false});
        }
    }
    fillSlice();
}

bool CBlockExplorerDlg::filling() const
{
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (!places_[i].pictured && grid_->placeShown(static_cast<int>(i)))
            return true;
    }
    return false;
}

// Blocks a paste put into a layout are the layout's own.
const mmBlock* CBlockExplorerDlg::blockOf(int32_t id) const
{
    if (!shownDrawing_)
        return nullptr;
    // The model's blocks come first, so an id found both there and in a layout gives the model's
    // block.
    const auto found = shownDrawing_->model.blocks.find(id);
    if (found != shownDrawing_->model.blocks.end())
        return found->second.get();
    for (int32_t i = 0; i < shownDrawing_->layoutCount(); ++i) {
        if (const LayoutSpace* layout = shownDrawing_->layout(i)) {
            const auto own = layout->blocks.find(id);
            if (own != layout->blocks.end())
                return own->second.get();
        }
    }
    return nullptr;
}

void CBlockExplorerDlg::picture(int index, const mmBlock* block)
{
    Place& place = places_[static_cast<std::size_t>(index)];
    // Marked before the attempt, so a picture that fails is not tried again by every later slice.
    place.pictured = true;
    std::optional<QImage> image;
    // The block is tested again because it may have lost its entities since the place was made.
    if (block && explorerListsBlock(*block) && ensureRenderer()) {
        EntityList copy = block->entities;
        image = renderer_->renderBlock(copy);
        ++picturesMade_;
    }
    if (image) {
        grid_->setPicture(index, *image);
    } else if (place.blankOnFailure) {
        QImage blank(TileSize, TileSize, QImage::Format_RGB32);
        blank.fill(Qt::white);
        grid_->setPicture(index, blank);
    } else {
        grid_->dropTile(index); // the place keeps its (empty) name
    }
}

void CBlockExplorerDlg::fillSlice()
{
    QElapsedTimer slice;
    slice.start();
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (places_[i].pictured || !grid_->placeShown(static_cast<int>(i)))
            continue;
        // The time is checked before each picture, so a slice can overrun by the last one. With
        // pictures of 15 ms, the checks at 0, 15 and 30 ms pass and the one at 45 ms stops: three
        // pictures, then the pause.
        if (slice.elapsed() >= FillSliceMs) {
            fillTimer_.start(FillPauseMs);
            return;
        }
        // Looked up again: the drawing may have changed since the place was made.
        picture(static_cast<int>(i), blockOf(places_[i].blockId));
    }
}

void CBlockExplorerDlg::addBlock(const mmBlock* block)
{
    if (!block || !explorerListsBlock(*block) || !ensureRenderer())
        return;
    grid_->addPlace(QString::fromStdWString(block->name));
    places_.push_back({block->blockId, false, true});
    const int index = grid_->placeCount() - 1;
    // A place outside the window waits: once it is scrolled in, placesMoved starts a slice that
    // draws it.
    if (!grid_->placeShown(index))
        return;
    // Not yet in the shown drawing's maps (or none is shown): drawn now.
    if (blockOf(block->blockId) != block) {
        // fillSlice looks blocks up by id, so it would find nothing here, or another block with
        // the same id.
        picture(index, block);
        return;
    }
    // A running timer brings a slice that reaches this place as well.
    if (!fillTimer_.isActive())
        fillSlice();
}

void CBlockExplorerDlg::onTileDoubleClicked(int index)
{
    const QString name = grid_->names()[index];
    if (!commandLine_ || name.isEmpty())
        return;
    // With BLKEXPLOUT at 0 the INSERT command is started first and the name follows as its input;
    // with another value only the name is sent.
    if (GetSysVar(L"BLKEXPLOUT").intValue == 0)
        commandLine_->executeLine(QStringLiteral("INSERT"));
    commandLine_->sendLiteralText(name);
}

void refillBlockExplorer(QWidget* paneContent, const DrawingData* drawing)
{
    auto* explorer = qobject_cast<CBlockExplorerDlg*>(paneContent);
    if (!explorer)
        return;
    if (drawingViewsUseGL())
        explorer->refill(drawing);
    else
        explorer->clear();
}

bool blockExplorerShows(QWidget* paneContent, const DrawingData* drawing)
{
    auto* explorer = qobject_cast<CBlockExplorerDlg*>(paneContent);
    return !explorer || explorer->shows(drawing);
}

void forgetInBlockExplorer(QWidget* paneContent, const DrawingData* drawing)
{
    auto* explorer = qobject_cast<CBlockExplorerDlg*>(paneContent);
    // clear() also stops the timer, so no later slice reaches into the closed drawing through
    // shownDrawing_.
    if (explorer && explorer->shows(drawing))
        explorer->clear();
}
