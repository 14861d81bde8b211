#pragma once

#include "layer.h"
#include "linetype_table.h"

#include <QComboBox>

#include <functional>
#include <vector>

class CLTypeRibbonComboBox;
class DrawingData;

// The layer box of the ribbon (command 32772): a swatch and the name of each
// layer, the current layer in the closed box. A pick makes the layer current
// and shows its dashes as the linetype box's ByLayer sample; entities keep
// their layers.
class CExtRibbonComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int CommandId = 32772;

    struct Row {
        int32_t id = 0;
        QString name;
        int32_t color = 0; // packed RGB
        int32_t lineType = 0;
    };

    CExtRibbonComboBox(const std::vector<LineType>& lineTypes, QWidget* parent = nullptr);

    // The frame: the active drawing (may give null) and the linetype box
    // whose ByLayer sample follows the layer.
    void bind(std::function<DrawingData*()> activeDrawing, CLTypeRibbonComboBox* lineTypeCombo);

    // Before a refill: no rows, no current row; true when a frame is bound.
    bool resetItemFont();
    void setLayerIdToMatch(int32_t id) { layerIdToMatch_ = id; }
    void addLayer(const QString& name, int32_t rgb, int32_t id, int32_t lineType);
    // Selects the current row and hands its dashes to the linetype box.
    void selectCurrent();
    // The user picked row n.
    void onSelectItem(int n);

    const std::vector<Row>& rows() const { return rows_; }
    int currentRow() const { return current_; }

    void showPopup() override;
    void hidePopup() override;

signals:
    // The list closed, picked from or not: the keyboard goes back.
    void listClosed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showByLayerSample(int row);

    const std::vector<LineType>& lineTypes_;
    std::function<DrawingData*()> activeDrawing_;
    CLTypeRibbonComboBox* lineTypeCombo_ = nullptr;
    std::vector<Row> rows_;
    int current_ = 0;
    int32_t layerIdToMatch_ = 0;
};

// Refills the box from the drawing's layers in ascending id order, the
// drawing's current layer shown; nothing without a drawing or a bound frame.
void fillLayerCombo(CExtRibbonComboBox& combo, DrawingData* drawing);

// Draws a layer entry: the background (orange when highlighted, else the
// grey gradient), the swatch at (2, 1)-(14, bottom - 1), and the name from
// nameX.
void drawLayerEntry(QPainter& painter, const QRect& rect, const CExtRibbonComboBox::Row& row, bool highlighted,
                    int nameX);
