#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class DrawingData;
class DxfHost;
class QCheckBox;
class QComboBox;
class QLineEdit;

// What a browsed drawing file brought: the names of the blocks a list
// offers, as they were added, and the one to insert: the file's drawing
// itself (a block named after the file) when it holds anything, else its
// first block; empty when neither.
struct BrowsedBlocks {
    std::vector<std::wstring> names;
    std::wstring chosen;
};

// Brings another drawing file into the drawing as blocks; nothing when the
// file cannot be read.
using BlockFileImporter = std::function<std::optional<BrowsedBlocks>(const std::filesystem::path& file)>;

// The importer of the program: the file's model space becomes a block named
// after the file, beside the file's own blocks; DXF and DWG files.
BlockFileImporter drawingBlockImporter(DrawingData& drawing, DxfHost& host);

// "Insert Block": the block to insert and its insertion point, or the point
// to be picked on screen.
class CInsertBlkDlg : public QDialog {
    Q_OBJECT
public:
    // importer may be empty (no active drawing): Browse... does nothing.
    explicit CInsertBlkDlg(BlockFileImporter importer, QWidget* parent = nullptr);

    void addBlockName(const QString& name);

    // Results after OK.
    QString chosenName() const { return chosenName_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }
    bool onScreen() const { return onScreen_; }

    QComboBox* blockList() const { return list_; }
    QLineEdit* coordinate(int axis) const { return edits_[axis]; }
    QCheckBox* onScreenBox() const { return onScreenBox_; }

    // Asks for the file to browse; the default shows the file dialog. An
    // empty text is a cancel.
    std::function<QString()> chooseFile;

    void browse();
    // Refuses a coordinate without a leading number, naming it.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();

    BlockFileImporter importer_;
    QStringList names_;
    QString chosenName_;
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
    bool onScreen_ = false;
    bool filled_ = false;
    QComboBox* list_;
    QLineEdit* edits_[3];
    QCheckBox* onScreenBox_;
};
