#pragma once

#include "property_grid_model.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <vector>

// The in-place text editor over a value cell. Ending the edit (focus lost,
// Tab, Enter, Esc) hands the text to the grid once.
class GridInPlaceEdit : public QLineEdit {
    Q_OBJECT
public:
    GridInPlaceEdit(QWidget* grid, const QString& startText);
    const QString& startText() const { return startText_; }
    void endEdit();

signals:
    void editAccepted(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString startText_;
    bool ended_ = false;
};

// The drop-down of a combo row: completes a typed prefix to the first
// matching option and reports the option chosen.
class GridComboCompletion : public QComboBox {
    Q_OBJECT
public:
    explicit GridComboCompletion(QWidget* grid);
    bool autoComplete = true;
    // The option that Enter chooses for the typed text: the first one that
    // begins with it, searched from the second option on and then the first.
    int matchForEnter(const QString& text) const;
    // The list opens as wide as its longest option, never narrower than the row.
    void showPopup() override;

signals:
    void listChoice(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextEdited(const QString& text);
};

// The colour list that opens below a colour row.
class GridColorPopup : public QWidget {
    Q_OBJECT
public:
    GridColorPopup(QWidget* grid, const std::vector<ColorListEntry>& entries, int index, const QFont& font);
    int currentIndex() const { return current_; }
    int rowHeight() const { return rowHeight_; }
    QColor background{0x6E, 0x6E, 0x6E};
    QColor text{Qt::white};
    QColor highlight{0x30, 0x60, 0xC0};
    QColor highlightText{Qt::white};

signals:
    void listChoice(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void trackTo(int y);

    std::vector<ColorListEntry> entries_;
    int current_ = -1;
    int rowHeight_ = 0;
    bool tracking_ = false;
};

// A packed RGB value (red in the low byte) as a QColor.
QColor fromPackedRgb(std::uint32_t rgb);
