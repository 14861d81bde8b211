/*
 * Lets the user pick a hatch pattern with an angle and a scale, by name from a list or by picture
 * from a grid. Both ways end in CInsertHatchDlg::choose(), which keeps the chosen index, the list
 * and the swatch in step. The index is the pattern's place in the table, and the pictures are
 * asked for by that same index, so table and pictures must share one order.
 */
#include "hatch_dialogs.h"

#include "dialog_look.h"
#include "message_box.h"
#include "number_field.h"
#include "picture_grid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Puts a white image of the given size in place of a null one; an existing image is passed through
// at its own size.
QImage orBlank(const QImage& image, int width, int height)
{
    if (!image.isNull())
        return image;
    QImage blank(width, height, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

// The tile as the grid shows it: the picture with the pattern's name in a
// band along its foot, so that patterns are told apart by name too.
QImage namedTile(const QImage& picture, const QString& name, const QFont& font)
{
    const int size = PictureGrid::TileSize;
    // The conversion gives an opaque format to paint on, and the painting leaves the caller's
    // picture as it was.
    QImage tile = orBlank(picture, size, size).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&tile);
    // On a 70 pixel tile the band takes rows 56 to 69, with the grey line on row 56. The name is
    // set 11 pixels high in the 66 x 13 area below that line, and a longer name is cut with dots
    // at its end.
    const QRect band(0, size - CHatchPatternsDlg::NameBandHeight, size, CHatchPatternsDlg::NameBandHeight);
    painter.fillRect(band, Qt::white);
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(band.topLeft(), band.topRight());
    QFont small = font;
    small.setPixelSize(CHatchPatternsDlg::NameBandHeight - 3);
    painter.setFont(small);
    painter.setPen(Qt::black);
    const QRect text = band.adjusted(2, 1, -2, 0);
    painter.drawText(text, Qt::AlignCenter, QFontMetrics(small).elidedText(name, Qt::ElideRight, text.width()));
    return tile;
}

} // namespace

// The base class has no pictures: its null images make orBlank() show white instead.
QImage PatternPictures::strip(int) const
{
    return {};
}

QImage PatternPictures::tile(int) const
{
    return {};
}

// Tiles are added in table order, so the index a double click reports is the pattern's index. With
// null patterns the grid stays empty.
CHatchPatternsDlg::CHatchPatternsDlg(const std::vector<HatchPattern>* patterns, const PatternPictures& pictures,
                                     QWidget* parent)
    : QDialog(parent),
      grid_(new PictureGrid({5, DragTimer, ThrowTimer, 5902, QStringLiteral("PatternContainer")}, this))
{
    setWindowTitle(QStringLiteral("Hatch Patterns"));
    setDialogBackground(this);
    resize(5 * PictureGrid::Pitch + 2 * PictureGrid::Margin + 10, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    connect(grid_, &PictureGrid::tileDoubleClicked, this, [this](int index) {
        // Stored before accept(), because the caller reads chosenIndex() as soon as exec()
        // returns.
        chosen_ = index;
        accept();
    });
    connect(grid_, &PictureGrid::emptyDoubleClicked, this, [this] {
        chosen_ = -1;
        reject();
    });
    if (!patterns)
        return;
    for (std::size_t i = 0; i < patterns->size(); ++i) {
        const QString name = QString::fromStdWString((*patterns)[i].name);
        grid_->addTile(name, namedTile(pictures.tile(static_cast<int>(i)), name, font()));
    }
}

PatternSwatch::PatternSwatch(QWidget* parent) : QLabel(parent)
{
    setFixedSize(140 + 2 * frameWidth(), 30 + 2 * frameWidth());
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

// Fires on the press of the left button, not on its release. The connected openPatternGrid() runs
// its modal dialog to the end before QLabel gets the event.
void PatternSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

// Keeps the pattern table and the pictures by pointer and reference, so both must outlive the
// dialog.
CInsertHatchDlg::CInsertHatchDlg(const std::vector<HatchPattern>* patterns, const PatternPictures& pictures,
                                 QWidget* parent)
    : QDialog(parent), patterns_(patterns), pictures_(pictures), types_(new QComboBox(this)),
      list_(new QComboBox(this)), swatch_(new PatternSwatch(this)), angleEdit_(new QLineEdit(this)),
      scaleEdit_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Hatch insert..."));
    setDialogBackground(this);
    auto* typeGroup = new QGroupBox(QStringLiteral("Type and pattern"), this);
    auto* typeForm = new QFormLayout(typeGroup);
    typeForm->addRow(QStringLiteral("Type:"), types_);
    typeForm->addRow(QStringLiteral("Pattern:"), list_);
    typeForm->addRow(QStringLiteral("Swatch:"), swatch_);
    auto* sizeGroup = new QGroupBox(QStringLiteral("Angle and scale"), this);
    auto* sizeForm = new QFormLayout(sizeGroup);
    sizeForm->addRow(QStringLiteral("Angle:"), angleEdit_);
    sizeForm->addRow(QStringLiteral("Scale:"), scaleEdit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeGroup);
    layout->addWidget(sizeGroup);
    layout->addWidget(buttons);
    // activated comes only from the user's own choice, so the setCurrentIndex() inside choose()
    // does not call choose() again.
    connect(list_, &QComboBox::activated, this, &CInsertHatchDlg::choose);
    connect(swatch_, &PatternSwatch::clicked, this, &CInsertHatchDlg::openPatternGrid);

    // Without a table the lists, the angle and the scale stay empty, and OK is refused while the
    // number fields are.
    if (!patterns_)
        return;
    angleEdit_->setText(QStringLiteral("0.0"));
    scaleEdit_->setText(QStringLiteral("1.0"));
    types_->addItem(QStringLiteral("Predefined"));
    types_->setCurrentIndex(0);
    for (const HatchPattern& pattern : *patterns_)
        list_->addItem(QString::fromStdWString(pattern.name));
    // The second pattern by default; the only one when there is just one.
    choose(patterns_->size() > 1 ? 1 : 0);
}

// Ignores an index outside the table, so the previous selection stays. That also covers choose(0)
// on an empty table.
void CInsertHatchDlg::choose(int index)
{
    if (!patterns_ || index < 0 || index >= static_cast<int>(patterns_->size()))
        return;
    chosen_ = index;
    list_->setCurrentIndex(index);
    swatch_->setPixmap(QPixmap::fromImage(orBlank(pictures_.strip(index), 140, 30)));
}

// A cancelled grid leaves the selection as it was.
void CInsertHatchDlg::openPatternGrid()
{
    CHatchPatternsDlg grid(patterns_, pictures_, this);
    if (grid.exec() == QDialog::Accepted)
        choose(grid.chosenIndex());
}

// Checks the angle first, then the scale, and stores the two only when both pass. With "45" and
// "0" the scale is refused, the dialog stays open and angle() still gives its old value. A
// negative angle is accepted.
void CInsertHatchDlg::accept()
{
    const std::optional<double> angle = leadingReal(angleEdit_->text());
    if (!angle) {
        showMessageBox(notANumberMessage(QStringLiteral("Angle")), this);
        return;
    }
    const std::optional<double> scale = leadingReal(scaleEdit_->text());
    if (!scale) {
        showMessageBox(notANumberMessage(QStringLiteral("Scale")), this);
        return;
    }
    if (*scale <= 0.0) {
        showMessageBox(QStringLiteral("Scale must be above 0."), this);
        return;
    }
    angle_ = *angle;
    scale_ = *scale;
    QDialog::accept();
}
