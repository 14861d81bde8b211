/*
 * Lets the user pick a block and an insertion point, and brings in further blocks from another
 * drawing file. The importer reads the file into the drawing, takes every block id from the old
 * nextBlockId upward as new, and returns their names with the one to insert. The dialog keeps
 * names_ and the combo box in the same order, so that a row number finds its name in both. The
 * combo box is filled once, at the first showing or the first browse, and names that come later go
 * into both. accept() turns the three texts into numbers before the dialog may close with OK.
 */
#include "insert_block_dialog.h"

#include "dialog_look.h"
#include "block.h"
#include "carried_record_copy.h"
#include "dwg_import.h"
#include "dxf_import_blocks.h"
#include "insertable_blocks.h"
#include "message_box.h"
#include "number_field.h"
#include "read_notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const AxisLabels[] = {"X", "Y", "Z"};

} // namespace

namespace {

// The caller's host, which also keeps the block the file's drawing became.
class FileBlockHost : public DxfHost {
public:
    explicit FileBlockHost(DxfHost& host) : host_(host) {}
    double offsetX() const override { return host_.offsetX(); }
    double offsetY() const override { return host_.offsetY(); }
    const GlyphTable& glyphs() const override { return host_.glyphs(); }
    float greyLevel() const override { return host_.greyLevel(); }
    // Each call replaces the block kept before, so after the import fileBlock is the last one
    // reported, and null when none was. The importer treats it as the file's own drawing.
    void blockAdded(const std::shared_ptr<mmBlock>& block) override
    {
        fileBlock = block;
        host_.blockAdded(block);
    }
    void blocksReloaded() override { host_.blocksReloaded(); }

    std::shared_ptr<mmBlock> fileBlock;

private:
    DxfHost& host_;
};

} // namespace

BlockFileImporter drawingBlockImporter(DrawingData& drawing, DxfHost& host)
{
    // The returned function holds references, so the drawing and the host must outlive it and the
    // dialog that stores it.
    return [&drawing, &host](const std::filesystem::path& file) -> std::optional<BrowsedBlocks> {
        const QFileInfo info(QString::fromStdString(file.string()));
        // Only a regular file is read: a FIFO would hold the reader for good.
        if (!info.isFile())
            return std::nullopt;
        // Read before the import starts: it marks the border between old and new blocks. With
        // nextBlockId 12, blocks 12 and up are taken as this file's.
        const int32_t firstNewId = drawing.nextBlockId;
        // Only the last suffix is cut: "plan.v2.dxf" gives the block name "plan.v2".
        const std::wstring name = info.completeBaseName().toStdWString();
        FileBlockHost importHost(host);
        bool opened = false;
        SkippedKinds notRead, notKeptOnSave;
        // Generic, so that it accepts the result of either import. When the import throws, it is
        // not reached and both lists stay empty.
        const auto take = [&](const auto& result) {
            notRead = result.notRead;
            notKeptOnSave = result.notKeptOnSave;
            return result.opened();
        };
        try {
            // "A.DWG" counts as DWG too; a file with any other suffix goes to the DXF import.
            const bool dwg = info.suffix().compare(QStringLiteral("dwg"), Qt::CaseInsensitive) == 0;
            opened = dwg ? take(importDwgAsBlock(file, name, drawing, importHost))
                         : take(importDxfAsBlock(file, name, drawing, importHost));
        } catch (const std::exception&) {
            opened = false;
        }
        // What a failed read left behind is saved as well, and its losses
        // are told.
        dropImportedFileHandles(drawing, firstNewId);
        echoReadNotices(notRead, notKeptOnSave);
        if (!opened)
            return std::nullopt;
        std::shared_ptr<mmBlock> own = importHost.fileBlock;
        // A file of blocks only leaves no empty block of its own behind.
        if (own && own->entities.empty()) {
            removeBlock(drawing.model, own->blockId);
            own.reset();
        }
        BrowsedBlocks browsed;
        // Walks the new ids in ascending order, after an empty own block was removed, so that its
        // name is not offered.
        for (auto it = drawing.model.blocks.lower_bound(firstNewId); it != drawing.model.blocks.end(); ++it) {
            if (it->second && listsBlock(*it->second))
                browsed.names.push_back(it->second->name);
        }
        if (own)
            browsed.chosen = own->name;
        else if (!browsed.names.empty())
            browsed.chosen = browsed.names.front();
        return browsed;
    };
}

CInsertBlkDlg::CInsertBlkDlg(BlockFileImporter importer, QWidget* parent)
    : QDialog(parent), importer_(std::move(importer)), list_(new QComboBox(this)),
      onScreenBox_(new QCheckBox(QStringLiteral("Specify on screen"), this))
{
    setWindowTitle(QStringLiteral("Insert Block"));
    setDialogBackground(this);
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Browse blocks from another drawing..."), QString(),
                                            QStringLiteral("Drawing files (*.dxf *.dwg)"));
    };
    auto* browseButton = new QPushButton(QStringLiteral("Browse..."), this);
    // A push button in a dialog is auto-default, and Enter could then press Browse... instead of
    // OK.
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &CInsertBlkDlg::browse);
    // activated is sent for a choice by the user, not for setCurrentIndex(). That is why
    // fillList() and browse() set chosenName_ themselves.
    connect(list_, &QComboBox::activated, this, [this](int row) {
        if (row >= 0 && row < names_.size())
            chosenName_ = names_[row];
    });
    auto* group = new QGroupBox(QStringLiteral("Insertion Point"), this);
    auto* form = new QFormLayout(group);
    for (int axis = 0; axis < 3; ++axis) {
        edits_[axis] = new QLineEdit(QStringLiteral("0.0"), group);
        form->addRow(QStringLiteral("%1:").arg(QString::fromLatin1(AxisLabels[axis])), edits_[axis]);
    }
    form->addRow(onScreenBox_);
    connect(onScreenBox_, &QCheckBox::toggled, this, [this](bool on) {
        onScreen_ = on;
        for (QLineEdit* edit : edits_)
            edit->setEnabled(!on);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Block name:"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(list_, 1);
    row->addWidget(browseButton);
    layout->addLayout(row);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CInsertBlkDlg::addBlockName(const QString& name)
{
    // Before the first filling the name only waits in names_; fillList() then adds all of them at
    // once.
    names_.append(name);
    if (filled_)
        list_->addItem(name);
}

void CInsertBlkDlg::showEvent(QShowEvent* event)
{
    // Only the first showing fills the list, so a dialog shown again keeps its choice.
    if (!filled_)
        fillList();
    QDialog::showEvent(event);
}

void CInsertBlkDlg::fillList()
{
    filled_ = true;
    list_->clear();
    list_->addItems(names_);
    list_->setCurrentIndex(names_.isEmpty() ? -1 : 0);
    chosenName_ = names_.isEmpty() ? QString() : names_.front();
}

void CInsertBlkDlg::browse()
{
    if (!importer_)
        return;
    // browse() can run before the dialog is shown. Without this, the first showing would fill the
    // list later and reset the choice to the first name.
    if (!filled_)
        fillList();
    const QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty())
        return;
    const std::optional<BrowsedBlocks> added = importer_(file.toStdString());
    if (!added) {
        showMessageBox(QStringLiteral("Can't make block from selected drawing file!"), this);
        return;
    }
    for (const std::wstring& name : added->names) {
        names_.append(QString::fromStdWString(name));
        list_->addItem(names_.back());
    }
    if (added->chosen.empty()) {
        showMessageBox(QStringLiteral("No blocks found in selected drawing!"), this);
        return;
    }
    // The file picked is what the user wants inserted.
    chosenName_ = QString::fromStdWString(added->chosen);
    // The same name can stand in the list twice, and the newest row is the last: with "Door",
    // "Window" and a browsed "Door", row 2 is selected.
    list_->setCurrentIndex(static_cast<int>(names_.lastIndexOf(chosenName_)));
}

void CInsertBlkDlg::accept()
{
    // Collected aside first, so that a refused Y or Z leaves x_, y_ and z_ as they were.
    double values[3] = {};
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<double> value = leadingReal(edits_[axis]->text());
        if (!value) {
            showMessageBox(notANumberMessage(QString::fromLatin1(AxisLabels[axis])), this);
            return;
        }
        values[axis] = *value;
    }
    x_ = values[0];
    y_ = values[1];
    z_ = values[2];
    QDialog::accept();
}
