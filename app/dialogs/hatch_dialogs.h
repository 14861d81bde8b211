#pragma once

#include "hatch_pattern.h"

#include <QDialog>
#include <QImage>
#include <QLabel>

#include <vector>

class PictureGrid;
class QComboBox;
class QLineEdit;

// The preview pictures of the pattern table: the 140 x 30 swatch and the
// 70 x 70 tile of pattern i; a null image while there is none.
class PatternPictures {
public:
    virtual ~PatternPictures() = default;
    virtual QImage strip(int index) const;
    virtual QImage tile(int index) const;
};

// "Hatch Patterns": every pattern as a picture, five a row; a double click
// on a tile chooses it, one anywhere else cancels.
class CHatchPatternsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int DragTimer = 601;
    static constexpr int ThrowTimer = 602;
    // The foot of each tile that shows the pattern's name.
    static constexpr int NameBandHeight = 14;

    // patterns null: no active drawing, no tiles.
    CHatchPatternsDlg(const std::vector<HatchPattern>* patterns, const PatternPictures& pictures,
                      QWidget* parent = nullptr);

    int chosenIndex() const { return chosen_; }
    PictureGrid* grid() const { return grid_; }

private:
    PictureGrid* grid_;
    int chosen_ = -1;
};

// The swatch: shows the chosen pattern's strip and opens the pattern grid
// when clicked.
class PatternSwatch : public QLabel {
    Q_OBJECT
public:
    explicit PatternSwatch(QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// "Hatch insert...": the pattern by name with its swatch, an angle and a
// scale.
class CInsertHatchDlg : public QDialog {
    Q_OBJECT
public:
    CInsertHatchDlg(const std::vector<HatchPattern>* patterns, const PatternPictures& pictures,
                    QWidget* parent = nullptr);

    // Results after OK: the angle in degrees as typed, the scale above 0.
    int chosenIndex() const { return chosen_; }
    double angle() const { return angle_; }
    double scale() const { return scale_; }

    QComboBox* typeList() const { return types_; }
    QComboBox* patternList() const { return list_; }
    PatternSwatch* swatch() const { return swatch_; }
    QLineEdit* angleEdit() const { return angleEdit_; }
    QLineEdit* scaleEdit() const { return scaleEdit_; }

    // Opens the pattern grid; a chosen pattern becomes the selection.
    void openPatternGrid();
    void accept() override;

private:
    void choose(int index);

    const std::vector<HatchPattern>* patterns_;
    const PatternPictures& pictures_;
    int chosen_ = 0;
    double angle_ = 0.0;
    double scale_ = 1.0;
    QComboBox* types_;
    QComboBox* list_;
    PatternSwatch* swatch_;
    QLineEdit* angleEdit_;
    QLineEdit* scaleEdit_;
};
