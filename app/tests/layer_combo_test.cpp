/*
 * Drives the ribbon's layer box and linetype box together against a small drawing and checks what
 * they show, change and paint. The fixture adds layers 3 and 7 beside layer "0", binds both boxes
 * to the drawing through callbacks and hands the linetype box to the layer box. Filling the layer
 * box or picking a layer then carries on into the ByLayer sample of the linetype box. The last
 * test paints a single entry into an image, without a box.
 */
#include "dialog_fixture.h"
#include "drawing_data.h"
#include "layer_combo.h"
#include "linetype_combo.h"
#include "line.h"
#include "pooled_entity.h"

#include <QImage>
#include <QPainter>

namespace {

class LayerBoxes : public DialogTest {
protected:
    LayerBoxes() : lineTypes(sampleLineTypes()), lineTypeBox(lineTypes), layerBox(lineTypes)
    {
        drawing.reset();
        auto add = [this](int32_t id, const wchar_t* name, int lineType) {
            Layer layer = Layer::makeDefault(id, name);
            layer.lineType = lineType;
            drawing.layers[id] = layer;
        };
        add(3, L"Walls", 3);
        add(7, L"Dots", 4);
        drawing.currentLayer = 7;
        layerBox.bind([this] { return &drawing; }, &lineTypeBox);
        lineTypeBox.bind([this] { return &drawing; }, [this](int id) { commands.push_back(id); });
        lineTypeBox.refill();
    }

    std::vector<LineType> lineTypes;
    DrawingData drawing;
    CLTypeRibbonComboBox lineTypeBox;
    CExtRibbonComboBox layerBox;
    std::vector<int> commands;
};

} // namespace

TEST_F(LayerBoxes, FillShowsTheCurrentLayerAndItsDashesAsByLayer)
{
    fillLayerCombo(layerBox, &drawing);
    ASSERT_EQ(layerBox.count(), 3);
    // The rows are layer "0", Walls and Dots, so the current layer, id 7, sits at index 2.
    EXPECT_EQ(layerBox.currentIndex(), 2);
    EXPECT_EQ(layerBox.currentText(), "Dots");
    EXPECT_EQ(lineTypeBox.byLayerSample(), (std::vector<double>{0.0, -0.25}));
}

TEST_F(LayerBoxes, PickMakesTheLayerCurrentAndLeavesEntitiesAlone)
{
    auto line = makePooledEntity<mmLine>();
    line->id = drawing.model.nextEntityId();
    line->layerId = 7;
    AddEntity(drawing.model, line);
    drawing.model.selection.add(line->id);
    fillLayerCombo(layerBox, &drawing);
    // Emitting the signal stands in for a user's pick; row 1 is Walls, id 3.
    emit layerBox.activated(1);
    EXPECT_EQ(drawing.currentLayer, 3);
    EXPECT_EQ(line->layerId, 7);
    EXPECT_EQ(lineTypeBox.byLayerSample(), (std::vector<double>{0.5, -0.25}));

    // The ByLayer entry of the linetype list is painted with those dashes.
    lineTypeBox.resize(165, 24);
    QImage image(165, 15, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 165, 15);
        lineTypeBox.itemDelegate()->paint(&painter, option, lineTypeBox.model()->index(0, 0));
    }
    const int y = 7;
    EXPECT_EQ(image.pixelColor(3, y), QColor(Qt::white));  // dash 2..6
    EXPECT_NE(image.pixelColor(7, y), QColor(Qt::white));  // gap 6..8
    EXPECT_EQ(image.pixelColor(9, y), QColor(Qt::white));  // next dash 8..12
}

TEST_F(LayerBoxes, LineTypePickSetsTheCurrentLineTypeThenSendsItsCommand)
{
    emit lineTypeBox.activated(3);
    EXPECT_EQ(drawing.currentLineType, 3);
    emit lineTypeBox.activated(0);
    EXPECT_EQ(drawing.currentLineType, 0);
    // Both picks send the same command id: the chosen line type travels in the drawing, not in the
    // command.
    EXPECT_EQ(commands, (std::vector<int>{32774, 32774}));
}

TEST_F(LayerBoxes, HighlightedEntryLiesOnOrangeWithAWhiteSwatchOutline)
{
    QImage image(165, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    drawLayerEntry(painter, image.rect(), {1, "Walls", 0x0000FF, 2}, true, 16);
    painter.end();
    EXPECT_EQ(image.pixelColor(100, 1), QColor(128, 64, 0));
    EXPECT_EQ(image.pixelColor(2, 10), QColor(Qt::white));
    // The entry's colour keeps red in its low byte, so 0x0000FF reads back as 255,0,0.
    EXPECT_EQ(image.pixelColor(8, 10), QColor(255, 0, 0));
}
