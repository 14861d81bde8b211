#pragma once

#include "layer.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class DrawingData;
class GlyphTable;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct EntitySpace;

// The drawing the dimension-style dialogs act on: its layouts' spaces are
// searched by Remove; the current layout (null on the model tab) is updated
// with model space.
struct DimStyleContext {
    DrawingData* drawing = nullptr;
    EntitySpace* currentLayout = nullptr;
    const GlyphTable* glyphs = nullptr;
    float greyLevel = 1.0f;
};

// "Modify Dimension Style: <name>": the five sizes and the arrow type.
class CDimStyleModifyDlg : public QDialog {
    Q_OBJECT
public:
    enum Field { TextHeight = 0, ArrowSize, ExtLineOffset, ExtLineExtension, TextGap, FieldCount };

    explicit CDimStyleModifyDlg(const DimStyle& style, QWidget* parent = nullptr);

    QLineEdit* edit(Field field) const { return edits_[field]; }
    QButtonGroup* arrowTypes() const { return arrowTypes_; }
    // Valid after OK: the style with the values read back.
    const DimStyle& result() const { return style_; }

    // Refuses a field without a leading number, naming it; the dialog stays.
    void accept() override;

private:
    DimStyle style_;
    std::array<QLineEdit*, FieldCount> edits_{};
    QButtonGroup* arrowTypes_;
};

// "Create New Dimension Style": a name and the style to start from.
class CDimStyleNewDlg : public QDialog {
    Q_OBJECT
public:
    CDimStyleNewDlg(const DrawingData* drawing, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return name_; }
    QComboBox* basedOn() const { return basedOn_; }
    QString chosenName() const { return chosenName_; }
    int32_t chosenStyleId() const { return chosenId_; }

    // Refuses an empty name and one another style has (ignoring case).
    void accept() override;

private:
    const DrawingData* drawing_;
    std::vector<int32_t> ids_;
    QLineEdit* name_;
    QComboBox* basedOn_;
    QString chosenName_;
    int32_t chosenId_ = -1;
};

// "Dimension Styles": every change reaches the drawing's styles and
// dimensions at once, button by button.
class CDimStylesDlg : public QDialog {
    Q_OBJECT
public:
    CDimStylesDlg(const DimStyleContext& context, QWidget* parent = nullptr);

    QListWidget* styles() const { return list_; }
    QLabel* currentStyleLabel() const { return current_; }
    QPushButton* button(const QString& text) const;
    const std::vector<int32_t>& ids() const { return ids_; }

    void setCurrent();
    void newStyle();
    void modifyStyle();
    void removeStyle();
    void toAllDims();

private:
    const DimStyle* selectedStyle() const;
    int32_t selectedId() const;
    bool styleInUse(int32_t id) const;

    DimStyleContext context_;
    std::vector<int32_t> ids_;
    QListWidget* list_;
    QLabel* current_;
};

// Whether a name is free for a new style: not empty and unlike every other
// style's name ignoring case.
bool dimStyleNameIsFree(const DrawingData& drawing, const QString& name);
