/*
 * Checks the dimension style dialogs against a drawing held by the test, without a main frame.
 * DimStyles resets the drawing, hands it to CDimStylesDlg through context and helps the tests to
 * add styles and dimensions. That dialog changes the drawing directly, so results are read from
 * drawing and from the dimensions; the name and modify dialogs are also tried alone. Message boxes
 * land in messages, which is how a refusal is seen. Where one dialog opens another, the work for
 * it is queued before the call that opens it.
 */
#include "dialog_fixture.h"
#include "dimension.h"
#include "dimstyle_dialogs.h"
#include "drawing_data.h"
#include "glyph_table.h"
#include "pooled_entity.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class DimStyles : public DialogTest {
protected:
    // reset() comes first because it provides the Standard style whose id is read below. The
    // context only points at the drawing, which therefore has to outlive a dialog using it.
    DimStyles()
    {
        drawing.reset();
        context.drawing = &drawing;
        context.glyphs = &glyphTable();
        standardId = drawing.dimStyles.begin()->first;
    }

    // A linear dimension of the style, built, in the space.
    EntityHandle<mmDimension> addDimension(EntitySpace& space, int32_t styleId, bool erased = false)
    {
        auto d = makePooledEntity<mmDimension>();
        d->kind = DimensionLinear;
        d->initDefinitionPoints();
        d->P0 = mmPoint(0, 0, 0);
        d->P1 = mmPoint(10, 0, 0);
        d->P2 = mmPoint(10, 5, 0);
        d->P4 = mmPoint(0, 5, 0);
        d->shown = true;
        d->styleId = styleId;
        d->erased = erased;
        // styleId must belong to an existing style: operator[] would add an empty one for an
        // unknown id. The dimension holds its own values taken from the style, so a later change
        // to the style has to be applied again.
        d->applyDimStyle(drawing.dimStyles[styleId], &glyphTable(), 1.0f);
        d->id = space.nextEntityId();
        AddEntity(space, d);
        return d;
    }

    int32_t addStyle(const wchar_t* name, double arrowSize)
    {
        DimStyle style = DimStyle::makeStandard(drawing.nextDimStyleId++);
        style.name = name;
        style.arrowSize = arrowSize;
        drawing.dimStyles[style.id] = style;
        return style.id;
    }

    static void select(CDimStylesDlg& dialog, const QString& name)
    {
        const auto items = dialog.styles()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dialog.styles()->setCurrentItem(items.front());
    }

    DrawingData drawing;
    DimStyleContext context;
    int32_t standardId = 0;
};

} // namespace

TEST_F(DimStyles, StandardCurrentAndUsedStylesCannotBeRemoved)
{
    const int32_t used = addStyle(L"Used", 1.0);
    const int32_t usedInLayout = addStyle(L"Paper", 1.0);
    const int32_t onlyErased = addStyle(L"Gone", 1.0);
    const int32_t current = addStyle(L"Current", 1.0);
    drawing.currentDimStyle = current;
    addDimension(drawing.model, used);
    // An erased dimension does not keep its style in use, so Gone can be removed.
    addDimension(drawing.model, onlyErased, true);
    // Use in a layout counts as much as use in the model.
    LayoutSpace& layout = drawing.addLayout();
    addDimension(layout, usedInLayout);

    CDimStylesDlg dialog(context);
    EXPECT_EQ(dialog.currentStyleLabel()->text(), "Current");
    const struct {
        const char* name;
        const char* message; // null: removed
    } cases[] = {
        {"Standard", "Cannot delete 'Standard' dim style!"},
        {"Used", "Cannot delete dim style used in drawing!"},
        {"Paper", "Cannot delete dim style used in drawing!"},
        {"Current", "Cannot delete dim style used in drawing!"},
        {"Gone", nullptr},
    };
    for (const auto& c : cases) {
        messages.clear();
        select(dialog, c.name);
        dialog.button("Remove")->click();
        if (c.message) {
            EXPECT_EQ(messages, QStringList{c.message}) << c.name;
        } else {
            EXPECT_TRUE(messages.isEmpty()) << c.name;
        }
    }
    EXPECT_EQ(drawing.dimStyles.count(onlyErased), 0u);
    // Standard and the four added styles make five; only Gone was removed.
    EXPECT_EQ(drawing.dimStyles.size(), 4u);
    EXPECT_EQ(dialog.styles()->count(), 4);
    EXPECT_EQ(dialog.ids().size(), 4u);
}

TEST_F(DimStyles, NewStyleStartsFromItsBasisAndOpensModify)
{
    CDimStylesDlg dialog(context);
    QString modifyTitle;
    whenModal([&](QWidget* modal) {
        auto* created = qobject_cast<CDimStyleNewDlg*>(modal);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->basedOn()->currentText(), "Standard");
        QTest::keyClicks(created->nameEdit(), "Arch");
        // Queued before accept(), this fires in the event loop of the Modify dialog, which opens
        // once the name dialog has closed.
        whenModal([&](QWidget* next) {
            modifyTitle = next->windowTitle();
            static_cast<QDialog*>(next)->reject();
        });
        created->accept();
    });
    dialog.button("New...")->click();
    EXPECT_EQ(modifyTitle, "Modify Dimension Style: Arch");
    // Rejecting Modify does not take the new style back.
    ASSERT_EQ(drawing.dimStyles.size(), 2u);
    // Ids come from a growing counter and the map is ordered by id, so the last entry is the
    // newest style.
    const DimStyle& arch = drawing.dimStyles.rbegin()->second;
    EXPECT_EQ(arch.name, L"Arch");
    EXPECT_EQ(arch.textHeight, drawing.dimStyles[standardId].textHeight);
    EXPECT_EQ(dialog.styles()->currentItem()->text(), "Arch");
}

TEST_F(DimStyles, NewStyleNameMustBeFreeIgnoringCase)
{
    addStyle(L"Arch", 1.0);
    for (const char* name : {"arch", "", "  "}) {
        messages.clear();
        CDimStyleNewDlg created(&drawing);
        // Shown without exec(), so accept() returns at once and a refusal can be seen as a dialog
        // still open.
        created.show();
        created.nameEdit()->setText(name);
        created.accept();
        EXPECT_EQ(messages.size(), 1) << name;
        EXPECT_TRUE(created.isVisible()) << name;
    }
    CDimStyleNewDlg created(&drawing);
    created.nameEdit()->setText("Site");
    // Index 1 is Arch, listed after Standard, so the chosen id is the highest in the map.
    created.basedOn()->setCurrentIndex(1);
    created.accept();
    EXPECT_EQ(created.result(), QDialog::Accepted);
    EXPECT_EQ(created.chosenName(), "Site");
    EXPECT_EQ(created.chosenStyleId(), drawing.dimStyles.rbegin()->first);
}

TEST_F(DimStyles, ModifiedValuesReachEveryDimensionOfTheStyleAtOnce)
{
    const int32_t other = addStyle(L"Other", 1.0);
    auto mine = addDimension(drawing.model, standardId);
    auto erasedMine = addDimension(drawing.model, standardId, true);
    auto theirs = addDimension(drawing.model, other);
    CDimStylesDlg dialog(context);
    select(dialog, "Standard");
    whenModal([](QWidget* modal) {
        auto* modify = qobject_cast<CDimStyleModifyDlg*>(modal);
        ASSERT_NE(modify, nullptr);
        modify->edit(CDimStyleModifyDlg::ArrowSize)->setText("4.5");
        // Reading stops at the comma, so 3,5 becomes 3.0 and is not refused.
        modify->edit(CDimStyleModifyDlg::TextHeight)->setText("3,5");
        modify->arrowTypes()->button(1)->setChecked(true);
        modify->accept();
    });
    dialog.button("Modify...")->click();
    const DimStyle& standard = drawing.dimStyles[standardId];
    EXPECT_EQ(standard.arrowSize, 4.5);
    EXPECT_EQ(standard.textHeight, 3.0);
    EXPECT_EQ(standard.arrowType, 1);
    EXPECT_EQ(mine->arrowSize, 4.5);
    EXPECT_EQ(mine->arrowType, 1);
    EXPECT_EQ(mine->textHeight, 3.0);
    // An erased dimension is updated with its style as well, yet To All Dims below passes it over.
    EXPECT_EQ(erasedMine->arrowSize, 4.5);
    EXPECT_EQ(theirs->arrowSize, 1.0);

    // To All Dims moves every live dimension to the selected style.
    select(dialog, "Other");
    dialog.button("To All Dims")->click();
    EXPECT_EQ(mine->styleId, other);
    // Moving to Other also brings its values: the arrow size goes from 4.5 to 1.0.
    EXPECT_EQ(mine->arrowSize, 1.0);
    EXPECT_EQ(erasedMine->styleId, standardId);
}

TEST_F(DimStyles, ValueWithoutANumberIsRefusedAndNothingChanges)
{
    DimStyle style = drawing.dimStyles[standardId];
    CDimStyleModifyDlg modify(style);
    modify.show();
    modify.edit(CDimStyleModifyDlg::TextHeight)->setText("abc");
    // A valid 7 beside the bad height: one refused field holds back the others, so the arrow size
    // in result() stays as it was.
    modify.edit(CDimStyleModifyDlg::ArrowSize)->setText("7");
    modify.accept();
    EXPECT_EQ(messages, QStringList{"Text height needs a number."});
    EXPECT_TRUE(modify.isVisible());
    EXPECT_EQ(modify.result().arrowSize, style.arrowSize);
    // Fields show four decimals; 0.5 would read 0.5000.
    EXPECT_EQ(modify.edit(CDimStyleModifyDlg::ExtLineOffset)->text(), QString::asprintf("%.4f", style.extLineOffset));
}

TEST_F(DimStyles, SetCurrentShowsTheStyle)
{
    const int32_t arch = addStyle(L"Arch", 1.0);
    CDimStylesDlg dialog(context);
    // Clicked before the test selects a row, the button leaves Standard as the current style.
    dialog.button("Set Current")->click();
    EXPECT_EQ(drawing.currentDimStyle, standardId);
    select(dialog, "Arch");
    dialog.button("Set Current")->click();
    EXPECT_EQ(drawing.currentDimStyle, arch);
    EXPECT_EQ(dialog.currentStyleLabel()->text(), "Arch");
}
