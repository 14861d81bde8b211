/*
 * Edits a drawing's dimension styles through three dialogs: a list of the styles, a form that
 * names a new one, and a form for a style's sizes and arrow type. The two forms only collect
 * values; the list dialog writes them into the drawing and then has the affected dimensions take
 * on the style. A new style is stored first and then goes straight to the size form. In the list
 * dialog ids_ runs parallel to the list rows, so adding or removing a style must change both
 * together.
 */
#include "dimstyle_dialogs.h"

#include "dialog_look.h"
#include "dimension.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "message_box.h"
#include "number_field.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int MaxNameLength = 49;

// In the order of CDimStyleModifyDlg::Field, since the field number indexes this array. Each label
// ends in one colon, which accept() cuts off for its message.
const char* const FieldLabels[] = {"Text height:", "Arrow size:", "Extension line offset:", "Extension line ext.:",
                                   "Text/Dim.line offset:"};

// Gives the size behind a field number as a reference, so the same switch serves for filling the
// form and for storing what was typed. TextGap is reached through the default branch.
double& fieldOf(DimStyle& style, int field)
{
    switch (field) {
    case CDimStyleModifyDlg::TextHeight: return style.textHeight;
    case CDimStyleModifyDlg::ArrowSize: return style.arrowSize;
    case CDimStyleModifyDlg::ExtLineOffset: return style.extLineOffset;
    case CDimStyleModifyDlg::ExtLineExtension: return style.extLineExtension;
    default: return style.textGap;
    }
}

// The two pictures of the arrow types: an open arrowhead at an extension
// line, and an oblique tick.
QPixmap arrowTypePicture(bool tick)
{
    QPixmap pixmap(48, 32);
    // The same grey as DialogBackground, so the picture has no visible edge on the dialog.
    pixmap.fill(QColor(70, 70, 70));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawLine(10, 2, 10, 30);
    painter.drawLine(10, 16, 46, 16);
    if (tick) {
        // The tick runs from (5, 22) to (15, 10), so its middle is (10, 16), where the dimension
        // line meets the extension line.
        painter.drawLine(5, 22, 15, 10);
    } else {
        painter.drawLine(10, 16, 20, 11);
        painter.drawLine(10, 16, 20, 21);
    }
    return pixmap;
}

// Calls work for the dimensions of one space, skipping null entries. Erased dimensions are passed
// on too, so a caller that must leave them out tests erased itself. The cast relies on the type
// code alone.
void forEachDimension(EntitySpace& space, const std::function<void(mmDimension&)>& work)
{
    for (const EntityPtr& entity : space.entities) {
        if (entity && entity->typeCode == EntityTypeDimension)
            work(static_cast<mmDimension&>(*entity));
    }
}

} // namespace

// Only the test for emptiness trims the name; the comparison takes it as given. Callers trim
// first, or "Standard" with a space in front would count as free. "STANDARD" is taken once
// "Standard" exists.
bool dimStyleNameIsFree(const DrawingData& drawing, const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    for (const auto& [id, style] : drawing.dimStyles) {
        if (QString::fromStdWString(style.name).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

// Works on a copy of the style, so nothing outside the dialog changes until the caller takes
// result() after OK.
CDimStyleModifyDlg::CDimStyleModifyDlg(const DimStyle& style, QWidget* parent)
    : QDialog(parent), style_(style), arrowTypes_(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Modify Dimension Style: %1").arg(QString::fromStdWString(style.name)));
    setDialogBackground(this);
    auto* form = new QFormLayout;
    for (int f = 0; f < FieldCount; ++f) {
        // OK reads these texts back, also for fields nobody touched, so a size is kept to four
        // decimals: 0.123456 is shown and stored as 0.1235.
        edits_[f] = new QLineEdit(QString::asprintf("%.4f", fieldOf(style_, f)), this);
        form->addRow(QString::fromLatin1(FieldLabels[f]), edits_[f]);
    }
    auto* group = new QGroupBox(QStringLiteral("Arrow type"), this);
    auto* pictures = new QGridLayout(group);
    const char* names[] = {"Arrow", "Line"};
    for (int type = 0; type < 2; ++type) {
        auto* picture = new QLabel(group);
        picture->setPixmap(arrowTypePicture(type == 1));
        auto* radio = new QRadioButton(QString::fromLatin1(names[type]), group);
        arrowTypes_->addButton(radio, type);
        pictures->addWidget(picture, 0, type);
        pictures->addWidget(radio, 1, type);
    }
    // The button ids are the stored arrow types, 0 for the arrow and 1 for the line. A style with
    // another value shows as the arrow and is saved as 0 by OK.
    if (QAbstractButton* checked = arrowTypes_->button(style.arrowType == 1 ? 1 : 0))
        checked->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(group);
    row->addLayout(form);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

// Reads into a second copy and assigns style_ only when all fields have passed. If the third field
// is refused, the first two have not reached result() either.
void CDimStyleModifyDlg::accept()
{
    DimStyle read = style_;
    for (int f = 0; f < FieldCount; ++f) {
        const std::optional<double> value = leadingReal(edits_[f]->text());
        if (!value) {
            // chopped(1) drops the label's colon, so the message names "Arrow size" and not "Arrow
            // size:".
            showMessageBox(notANumberMessage(QString::fromLatin1(FieldLabels[f]).chopped(1)), this);
            edits_[f]->setFocus();
            return;
        }
        fieldOf(read, f) = *value;
    }
    read.arrowType = static_cast<int16_t>(arrowTypes_->checkedId() == 1 ? 1 : 0);
    style_ = read;
    QDialog::accept();
}

// Fills ids_ and the combo box in the same loop, so a row number leads back to a style id. Without
// a drawing both stay empty and no row is selected.
CDimStyleNewDlg::CDimStyleNewDlg(const DrawingData* drawing, QWidget* parent)
    : QDialog(parent), drawing_(drawing), name_(new QLineEdit(this)), basedOn_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Create New Dimension Style"));
    setDialogBackground(this);
    name_->setMaxLength(MaxNameLength);
    if (drawing_) {
        for (const auto& [id, style] : drawing_->dimStyles) {
            ids_.push_back(id);
            basedOn_->addItem(QString::fromStdWString(style.name));
        }
    }
    basedOn_->setCurrentIndex(ids_.empty() ? -1 : 0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("New style name:"), name_);
    form->addRow(QStringLiteral("Based on style:"), basedOn_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Leaves the dialog open on a refused name. The trimmed name is the one checked and handed out, so
// surrounding spaces never reach the drawing.
void CDimStyleNewDlg::accept()
{
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        showMessageBox(QStringLiteral("A dimension style needs a name."), this);
        return;
    }
    if (drawing_ && !dimStyleNameIsFree(*drawing_, name)) {
        showMessageBox(QStringLiteral("A dimension style named \"%1\" exists already!").arg(name), this);
        return;
    }
    chosenName_ = name;
    const int row = basedOn_->currentIndex();
    // With nothing to base the style on the id is -1, which CDimStylesDlg::newStyle() looks up in
    // vain and then adds no style.
    chosenId_ = (row >= 0 && row < static_cast<int>(ids_.size())) ? ids_[row] : -1;
    QDialog::accept();
}

// The label starts as "Standard" and keeps that text when there is no drawing or its current style
// id is not among the styles.
CDimStylesDlg::CDimStylesDlg(const DimStyleContext& context, QWidget* parent)
    : QDialog(parent), context_(context), list_(new QListWidget(this)), current_(new QLabel(QStringLiteral("Standard"), this))
{
    setWindowTitle(QStringLiteral("Dimension Styles"));
    setDialogBackground(this);
    auto* buttons = new QVBoxLayout;
    auto addButton = [&](const char* text, void (CDimStylesDlg::*handler)()) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        // Keeps these buttons from becoming the default when they get the focus, so Enter stays
        // with Close.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    addButton("Set Current", &CDimStylesDlg::setCurrent);
    addButton("New...", &CDimStylesDlg::newStyle);
    addButton("Modify...", &CDimStylesDlg::modifyStyle);
    addButton("Remove", &CDimStylesDlg::removeStyle);
    addButton("To All Dims", &CDimStylesDlg::toAllDims);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    auto* left = new QVBoxLayout;
    auto* currentRow = new QHBoxLayout;
    currentRow->addWidget(new QLabel(QStringLiteral("Current dimension style: "), this));
    currentRow->addWidget(current_, 1);
    left->addLayout(currentRow);
    left->addWidget(new QLabel(QStringLiteral("Styles:"), this));
    left->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    if (!context_.drawing)
        return;
    for (const auto& [id, style] : context_.drawing->dimStyles) {
        ids_.push_back(id);
        list_->addItem(QString::fromStdWString(style.name));
    }
    // Uses find() because operator[] would add an empty style for an unknown id.
    const auto current = context_.drawing->dimStyles.find(context_.drawing->currentDimStyle);
    if (current != context_.drawing->dimStyles.end())
        current_->setText(QString::fromStdWString(current->second.name));
}

// Matches the whole visible text, dots included: "New..." finds the button, "New" gives null.
QPushButton* CDimStylesDlg::button(const QString& text) const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

int32_t CDimStylesDlg::selectedId() const
{
    const int row = list_->currentRow();
    // A list can have a current row without a selected one, so both are tested before the row is
    // used as an index into ids_.
    if (!context_.drawing || row < 0 || row >= static_cast<int>(ids_.size()) || list_->selectedItems().isEmpty())
        return -1;
    return ids_[row];
}

// The pointer leads into the drawing's own style map, so it must not be used after that style is
// erased. A null result also covers a missing drawing, which lets the button handlers test just
// this.
const DimStyle* CDimStylesDlg::selectedStyle() const
{
    const int32_t id = selectedId();
    if (id < 0)
        return nullptr;
    const auto found = context_.drawing->dimStyles.find(id);
    return found == context_.drawing->dimStyles.end() ? nullptr : &found->second;
}

// Changes only the drawing's current style and the label; existing dimensions keep the style they
// have.
void CDimStylesDlg::setCurrent()
{
    const DimStyle* style = selectedStyle();
    if (!style)
        return;
    context_.drawing->currentDimStyle = style->id;
    current_->setText(QString::fromStdWString(style->name));
}

// Copies the style it is based on, gives the copy a fresh id and name, and stores it before the
// size form opens. Cancelling that form therefore keeps the new style, with the sizes of its
// basis.
void CDimStylesDlg::newStyle()
{
    CDimStyleNewDlg dialog(context_.drawing, this);
    if (dialog.exec() != QDialog::Accepted || !context_.drawing)
        return;
    DimStyleMap& styles = context_.drawing->dimStyles;
    const auto basis = styles.find(dialog.chosenStyleId());
    if (basis == styles.end())
        return;
    DimStyle style = basis->second;
    style.id = context_.drawing->nextDimStyleId++;
    style.name = dialog.chosenName().toStdWString();
    styles[style.id] = style;
    ids_.push_back(style.id);
    list_->addItem(QString::fromStdWString(style.name));
    // modifyStyle() works on the selected row, so the new row has to be selected before the call.
    list_->setCurrentRow(list_->count() - 1);
    modifyStyle();
}

void CDimStylesDlg::modifyStyle()
{
    const DimStyle* selected = selectedStyle();
    if (!selected)
        return;
    CDimStyleModifyDlg dialog(*selected, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The form leaves id and name as they were, so the result can replace the whole entry under
    // the same key.
    DimStyle& style = context_.drawing->dimStyles[selected->id];
    style = dialog.result();
    // Erased dimensions are updated as well; only the style id decides.
    auto update = [&](mmDimension& dimension) {
        if (dimension.styleId == style.id)
            dimension.applyDimStyle(style, context_.glyphs, context_.greyLevel);
    };
    forEachDimension(context_.drawing->model, update);
    if (context_.currentLayout)
        forEachDimension(*context_.currentLayout, update);
}

// Searches model space and then all layouts, not just the current one. Erased dimensions do not
// count as use.
bool CDimStylesDlg::styleInUse(int32_t id) const
{
    bool used = false;
    auto check = [&](mmDimension& dimension) { used = used || (!dimension.erased && dimension.styleId == id); };
    forEachDimension(context_.drawing->model, check);
    for (int i = 0; i < context_.drawing->layoutCount(); ++i)
        forEachDimension(*context_.drawing->layout(i), check);
    return used;
}

void CDimStylesDlg::removeStyle()
{
    const DimStyle* style = selectedStyle();
    if (!style)
        return;
    // The comparison is exact, so only a style spelled "Standard" is protected by its name.
    if (style->name == L"Standard") {
        showMessageBox(QStringLiteral("Cannot delete 'Standard' dim style!"), this);
        return;
    }
    // The current style and a style any live dimension of any layout uses
    // must stay, or they would come back nameless.
    if (style->id == context_.drawing->currentDimStyle || styleInUse(style->id)) {
        showMessageBox(QStringLiteral("Cannot delete dim style used in drawing!"), this);
        return;
    }
    // The row is read while list and ids_ still match. After the erase the style pointer is dead
    // and only the row may be used. takeItem() hands the item over to the caller, hence the
    // delete.
    const int row = list_->currentRow();
    context_.drawing->dimStyles.erase(style->id);
    ids_.erase(ids_.begin() + row);
    delete list_->takeItem(row);
}

// Moves the dimensions of model space and of the current layout to the selected style, whatever
// style they had, and skips erased ones.
void CDimStylesDlg::toAllDims()
{
    const DimStyle* style = selectedStyle();
    if (!style)
        return;
    auto move = [&](mmDimension& dimension) {
        if (dimension.erased)
            return;
        dimension.styleId = style->id;
        dimension.applyDimStyle(*style, context_.glyphs, context_.greyLevel);
    };
    forEachDimension(context_.drawing->model, move);
    if (context_.currentLayout)
        forEachDimension(*context_.currentLayout, move);
}
