#pragma once

#include <QDialog>
#include <QWidget>

#include <cstdint>

// The 256 palette colours as 16 rows of 16 swatches, in palette order.
class ColorGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 16;

    explicit ColorGrid(QWidget* parent = nullptr);

    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    // The swatch of palette index, in this widget's coordinates.
    QRect swatchRect(int index) const;

    QSize sizeHint() const override { return {16 * 26, 16 * 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int indexAt(const QPoint& point) const;
    int selected_ = 0;
};

// "Color": picks one colour of the palette. The chosen colour is valid after
// OK; black is preselected.
class CColorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CColorDlg(QWidget* parent = nullptr);

    // Packed R | G << 8 | B << 16.
    std::uint32_t chosenColor() const { return chosen_; }
    ColorGrid* grid() const { return grid_; }

    void accept() override;

private:
    ColorGrid* grid_;
    std::uint32_t chosen_ = 0;
};
