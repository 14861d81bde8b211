#include "block_explorer.h"

#include "block.h"
#include "dialog_look.h"
#include "drawing_view_widget.h"
#include "message_box.h"
#include "renderer_failed.h"
#include "system_variables.h"

#include <QElapsedTimer>
#include <QVBoxLayout>

bool explorerListsBlock(const mmBlock& block)
{
    return !block.entities.empty() && block.blockType != BlockTypeAnonymousDimension;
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
    fillTimer_.setInterval(FillPauseMs);
    connect(&fillTimer_, &QTimer::timeout, this, &CBlockExplorerDlg::fillSlice);
}

void CBlockExplorerDlg::clear()
{
    fillTimer_.stop();
    pending_.clear();
    nextPending_ = 0;
    fillRenderer_.reset();
    fillDrawing_ = nullptr;
    grid_->clear();
    shownDrawing_ = nullptr;
}

void CBlockExplorerDlg::refill(const DrawingData* drawing)
{
    clear();
    fillFromDrawing(drawing);
    shownDrawing_ = drawing;
}

void CBlockExplorerDlg::fillFromDrawing(const DrawingData* drawing)
{
    std::unique_ptr<BlockPictureRenderer> renderer = renderers_ ? renderers_() : nullptr;
    if (!renderer || !renderer->init(TileSize, TileSize)) {
        showMessageBox(QString::fromWCharArray(rendererFailedMessage), this);
        return;
    }
    if (!drawing)
        return;
    for (const auto& [id, block] : drawing->model.blocks)
        if (block && explorerListsBlock(*block))
            pending_.push_back(id);
    fillDrawing_ = drawing;
    fillRenderer_ = std::move(renderer);
    fillSlice();
}

void CBlockExplorerDlg::fillSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (nextPending_ < pending_.size() && slice.elapsed() < FillSliceMs) {
        // Looked up again: the drawing may have changed since the fill began.
        const auto found = fillDrawing_->model.blocks.find(pending_[nextPending_++]);
        if (found != fillDrawing_->model.blocks.end() && found->second && explorerListsBlock(*found->second))
            addPicture(*found->second);
    }
    if (nextPending_ < pending_.size()) {
        fillTimer_.start();
        return;
    }
    fillTimer_.stop();
    pending_.clear();
    nextPending_ = 0;
    fillRenderer_.reset();
}

void CBlockExplorerDlg::addPicture(const mmBlock& block)
{
    EntityList copy = block.entities;
    if (std::optional<QImage> picture = fillRenderer_->renderBlock(copy))
        grid_->addTile(QString::fromStdWString(block.name), *picture);
    else
        grid_->addEmptyPlace(); // the place keeps its (empty) name
}

void CBlockExplorerDlg::addBlock(const mmBlock* block)
{
    if (!block || !explorerListsBlock(*block))
        return;
    if (filling()) {
        pending_.push_back(block->blockId);
        return;
    }
    std::unique_ptr<BlockPictureRenderer> renderer = renderers_ ? renderers_() : nullptr;
    if (!renderer || !renderer->init(TileSize, TileSize)) {
        showMessageBox(QString::fromWCharArray(rendererFailedMessage), this);
        return;
    }
    EntityList copy = block->entities;
    const std::optional<QImage> picture = renderer->renderBlock(copy);
    QImage blank(TileSize, TileSize, QImage::Format_RGB32);
    blank.fill(Qt::white);
    grid_->addTile(QString::fromStdWString(block->name), picture ? *picture : blank);
}

void CBlockExplorerDlg::onTileDoubleClicked(int index)
{
    const QString name = grid_->names()[index];
    if (!commandLine_ || name.isEmpty())
        return;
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
    if (explorer && explorer->shows(drawing))
        explorer->clear();
}
