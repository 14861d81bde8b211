/*
 * Runs the started program's main frame and checks what its ribbon, status bar, menus and combo
 * boxes show and do. A fixture starts the program with a drawing for each test and replaces
 * dialogs that would wait for a user. Many tests note the length of the command line's history,
 * click a button or trigger an action, and then read only what was written since. Others look at
 * the drawing, the settings store or the captured messages. Tables of expected rows keep the
 * ribbon's content in one place, and small recording classes stand in for the module sink and the
 * paint hooks.
 */
#include "app_fixture.h"
#include "application_menu.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_data.h"
#include "dxf_writer.h"
#include "layer_combo.h"
#include "line.h"
#include "linetype_table.h"
#include "linetype_combo.h"
#include "main_frame.h"
#include "main_frame_commands.h"
#include "my_view.h"
#include "panes.h"
#include "panes_command_window.h"
#include "pooled_entity.h"
#include "render_state.h"
#include "ribbon.h"
#include "command_dialogs.h"
#include "display/running_program.h"
#include "settings_store.h"
#include "status_bar.h"
#include "view_keys.h"
#include "system_variables.h"
#include "tarvex_app.h"
#include "visual_style.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QImage>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPainter>
#include <QSet>
#include <QTabBar>
#include <QCheckBox>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

// A started program with a new drawing; message boxes are captured.
class RibbonTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        // The page setup callback is replaced by one that does nothing, and this is done before
        // the program starts. The former callback is kept for TearDown.
        previousPageSetup_ = setLayoutPageSetup([](CMyView&, QWidget*) {});
        ASSERT_TRUE(start());
        frame = app->mainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->ribbonBar, nullptr);
        child = frame->activeMdiChild();
        ASSERT_NE(child, nullptr);
    }

    // The callbacks are not members of the fixture and outlive the test. A chooser left in place
    // would go on handing this test's files to later tests in the same process.
    void TearDown() override
    {
        setLayoutPageSetup(previousPageSetup_);
        CMainFrame::setXrefFileChooser(previousChooser_);
    }

    TarvexRibbon& ribbon() { return *frame->ribbonBar; }
    CCustomEdit2& commandLine() { return frame->commandDialog->model(); }

    // The history written since the mark, without the line breaks' "\r".
    std::wstring historySince(std::size_t mark)
    {
        // The mark is a history length taken earlier in the same test. A mark beyond the history's
        // end would make substr throw.
        std::wstring text = commandLine().history.substr(mark);
        std::erase(text, L'\r');
        return text;
    }

    // The chooser returns the given list instead of opening a dialog. Call this at most once in a
    // test: a second call would save the first test chooser as the one to restore.
    void chooseXrefFiles(const QStringList& files)
    {
        previousChooser_ = CMainFrame::setXrefFileChooser([files](QWidget*) { return files; });
    }

    // Writes a freshly reset drawing into the fixture's file folder and returns its path. A failed
    // write is reported, but the path is returned all the same and the test goes on.
    QString writeDrawing(const std::string& name)
    {
        const std::string path = this->files.file(name);
        DrawingData drawing;
        drawing.reset();
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(path, drawing, nullptr, error));
        return QString::fromStdString(path);
    }

    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;

private:
    LayoutPageSetup previousPageSetup_;
    CMainFrame::XrefFileChooser previousChooser_;
};

// ---- The ribbon's content -----------------------------------------------------

struct ButtonRow {
    const char* category;
    const char* panel;
    // An id alone does not name one button: 32825 stands in both "Home" and "Insert", so buttons
    // are looked up by category and id.
    int id;
    const char* text;
    // True for a 32 pixel icon with its label underneath, false for a 16 pixel icon in another
    // button style.
    bool large;
    std::vector<std::wstring> words; // empty: the frame handles the id itself
};

// The table is built on the first call and then shared by reference. The words are compared
// exactly as the history shows them, case included, so "Array" differs from the upper-case words
// around it. Different buttons may send the same word, as "Duplicate" and the clipboard's "Copy"
// both send COPY.
const std::vector<ButtonRow>& buttonRows()
{
    static const std::vector<ButtonRow> rows = {
        {"Home", "Draw", 32813, "Line", true, {L"LINE"}},
        {"Home", "Draw", 32815, "Polyline", true, {L"PLINE"}},
        {"Home", "Draw", 32817, "Circle", true, {L"CIRCLE"}},
        {"Home", "Draw", 32819, "Arc", true, {L"ARC"}},
        {"Home", "Draw", 32824, "Rectangle", false, {L"RECTANGLE"}},
        {"Home", "Draw", 32818, "Ellipse", false, {L"ELLIPSE"}},
        {"Home", "Draw", 32822, "Hatch", false, {L"HATCH"}},
        {"Home", "Modify", 32877, "Move", false, {L"MOVE"}},
        {"Home", "Modify", 32878, "Rotate", false, {L"ROTATE"}},
        {"Home", "Modify", 32879, "Scale", false, {L"SCALE"}},
        {"Home", "Modify", 32889, "Erase", false, {L"ERASE"}},
        {"Home", "Modify", 32890, "Duplicate", false, {L"COPY"}},
        {"Home", "Modify", 32891, "Mirror", false, {L"MIRROR"}},
        {"Home", "Modify", 32882, "Offset", false, {L"OFFSET"}},
        {"Home", "Modify", 32892, "Array", false, {L"Array"}},
        {"Home", "Modify", 32880, "Trim", false, {L"TRIM"}},
        {"Home", "Modify", 32881, "Extend", false, {L"EXTEND"}},
        {"Home", "Modify", 32883, "Explode", false, {L"EXPLODE"}},
        {"Home", "Modify", 32893, "Area Split", false, {L"AREASPLIT"}},
        {"Home", "Annotation", 32827, "Text", true, {L"TEXT"}},
        {"Home", "Annotation", 32839, "Dimension", true, {L"DIMALIGNED"}},
        {"Home", "Annotation", 32840, "Linear", false, {L"DIMLINEAR"}},
        {"Home", "Annotation", 32841, "Radius", false, {L"DIMRADIUS"}},
        {"Home", "Annotation", 32896, "Angular", false, {L"DIMANGULAR"}},
        {"Home", "Block", 32825, "Make", true, {L"BLOCK"}},
        {"Home", "Block", 32826, "Insert", true, {L"INSERT"}},
        {"Home", "Layers", 32780, "Layer Properties", true, {}},
        {"Home", "Layers", 32781, "", false, {L"LAYERMCUR"}},
        {"Home", "(S)pline edit", 32903, "Join polylines", true, {L"PLINEJOIN"}},
        {"Home", "(S)pline edit", 32834, "Add vertex", false, {L"PVERTEXADD"}},
        {"Home", "(S)pline edit", 32835, "Remove vertex", false, {L"PVERTEXDEL"}},
        {"Home", "(S)pline edit", 32836, "Break", false, {L"BREAK"}},
        {"Home", "Properties", 32922, "Object Properties", true, {}},
        {"Home", "Clipboard", 57635, "Cut", false, {L"CUT"}},
        {"Home", "Clipboard", 57634, "Copy", false, {L"COPY"}},
        {"Home", "Clipboard", 57637, "Paste", false, {L"PASTE"}},
        {"Insert", "Block", 32825, "Make", true, {L"BLOCK"}},
        {"Insert", "Block", 32826, "Insert", true, {L"INSERT"}},
        {"Insert", "Reference", 32823, "Image", true, {L"RASTER"}},
        {"Insert", "Reference", 32867, "Xref", true, {}},
        {"Annotation", "Text", 32827, "Text", true, {L"TEXT"}},
        {"Annotation", "Dimension", 32839, "Aligned", true, {L"DIMALIGNED"}},
        {"Annotation", "Dimension", 32840, "Linear", true, {L"DIMLINEAR"}},
        {"Annotation", "Dimension", 32841, "Radius", false, {L"DIMRADIUS"}},
        {"Annotation", "Dimension", 32896, "Angular", false, {L"DIMANGULAR"}},
        {"Annotation", "Dimension", 32894, "Diameter", false, {L"DIMDIAMETER"}},
        {"Annotation", "Style", 32865, "Dimension Style", true, {}},
        {"View", "Zoom", 32851, "Extents", true, {L"ZOOM", L"E"}},
        {"View", "Zoom", 32920, "Pan", false, {L"PAN"}},
        {"View", "Zoom", 32921, "Realtime", false, {L"ZOOM", L"R"}},
        {"View", "Zoom", 32855, "Window", false, {L"ZOOM", L"W"}},
        {"View", "Layout", 32927, "Add Layout", true, {}},
        {"View", "Layout", 32928, "Page setup", false, {}},
        {"View", "Layout", 32929, "Plot scale", false, {L"PLOTSCALE"}},
        {"View", "Viewport", 32856, "Add Viewport", true, {L"VIEWPORT"}},
        {"View", "Views", 32904, "3D Orbit", true, {L"3DORBIT"}},
        {"View", "Views", 32917, "Top", true, {L"VIEW", L"T"}},
        {"View", "Views", 32908, "Left", false, {L"VIEW", L"L"}},
        {"View", "Views", 32907, "Front", false, {L"VIEW", L"F"}},
        {"View", "Views", 32912, "Isometric", false, {L"VIEW", L"I"}},
        {"Tools", "Draw order", 32838, "To Front", false, {L"BRINGFRONT"}},
        {"Tools", "Draw order", 32837, "To Back", false, {L"SENDBACK"}},
        {"Tools", "Convert", 32916, "To 3DPoly", false, {L"CONVTO3DPOLY"}},
        {"Tools", "Lisp", 32829, "Load", true, {L"APPLOAD"}},
        {"Tools", "Lisp", 32830, "Edit", true, {L"LISPEDIT"}},
    };
    return rows;
}

// Builds the history text that a run of words leaves: {ZOOM, E} gives "\n> ZOOM\n> E". No words
// give an empty string, which every history would start with, so callers need at least one word.
std::wstring echoed(const std::vector<std::wstring>& words)
{
    std::wstring text;
    for (const std::wstring& word : words)
        text += L"\n> " + word;
    return text;
}

TEST_F(RibbonTest, CategoriesAndPanelsComeInOrderWithTheirKeyTips)
{
    QTabWidget* tabs = ribbon().categories();
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->tabText(i);
    EXPECT_EQ(names, (QStringList{"Home", "Insert", "Annotation", "View", "Tools"}));

    // "Palettes" and "Options" have no rows in buttonRows(), so a change to these two panels must
    // be made here by hand.
    const std::pair<const char*, QStringList> panels[] = {
        {"Home", {"Draw", "Modify", "Annotation", "Block", "Layers", "(S)pline edit", "Properties", "Clipboard"}},
        {"Insert", {"Block", "Reference"}},
        {"Annotation", {"Text", "Dimension", "Style"}},
        {"View", {"Zoom", "Layout", "Viewport", "Views", "Palettes"}},
        {"Tools", {"Draw order", "Convert", "Lisp", "Options"}},
    };
    for (const auto& [category, expected] : panels) {
        RibbonCategoryPage* page = ribbon().page(QString::fromLatin1(category));
        ASSERT_NE(page, nullptr) << category;
        QStringList captions;
        for (RibbonPanelWidget* panel : page->panels())
            captions << panel->caption();
        EXPECT_EQ(captions, expected) << category;
    }
    // The letters follow the panel's large buttons in order: Line, Polyline, Circle and Arc give
    // "lpca". The small buttons of "Draw" add none.
    EXPECT_EQ(ribbon().panel("Home", "Draw")->keyTips(), QStringLiteral("lpca"));
    // Here the small buttons count too: 3D Orbit, Top, Left, Front and Isometric give "otlfi".
    EXPECT_EQ(ribbon().panel("View", "Views")->keyTips(), QStringLiteral("otlfi"));
}

TEST_F(RibbonTest, EveryButtonSitsInItsPanelAndSendsItsWords)
{
    // The commands' dialogs answer as cancelled ones would: a modal dialog
    // would wait here for a user.
    CommandDialogs cancelled;
    setCommandDialogs(&cancelled);
    for (const ButtonRow& row : buttonRows()) {
        const std::string where = std::string(row.category) + "/" + row.panel + "/" + std::to_string(row.id);
        RibbonPanelWidget* panel = ribbon().panel(row.category, row.panel);
        ASSERT_NE(panel, nullptr) << where;
        auto* button = qobject_cast<QToolButton*>(ribbon().button(row.category, row.id));
        ASSERT_NE(button, nullptr) << where;
        EXPECT_TRUE(panel->isAncestorOf(button)) << where;
        // A large button's label may take two lines; the command's name is one.
        EXPECT_EQ(QString(button->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), QString::fromLatin1(row.text))
            << where;
        // The action keeps the name on one line even where the button's label is broken into two,
        // so it is compared without replacing anything.
        EXPECT_EQ(button->defaultAction()->text(), QString::fromLatin1(row.text)) << where;
        // Both sides are booleans, so this also fails when a small button has its label
        // underneath.
        EXPECT_EQ(button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon, row.large) << where;
        EXPECT_EQ(button->iconSize(), row.large ? QSize(32, 32) : QSize(16, 16)) << where;
        // Rows without words are not clicked. Their commands belong to the frame, and an empty
        // expected text would match whatever the history holds.
        if (row.words.empty())
            continue;
        const std::size_t mark = commandLine().history.size();
        button->click();
        // Ends whatever the word started, so the next button starts afresh
        // (Enter does not end CIRCLE before its centre, and at INSERT's name
        // prompt it opens the block dialog; Esc ends both).
        commandLine().onKeyDown(keys::Esc);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test. The words must come first and directly after each other; prompts and
        // the output of Esc may follow.
        EXPECT_EQ(historySince(mark).rfind(echoed(row.words), 0), 0u)
            << where << ": " << QString::fromStdWString(historySince(mark)).toStdString();
    }
}

// A module's buttons act only through their own actions: a module id that
// is also one of the frame's (32813 is "Line") must not start the frame's
// command.
TEST_F(RibbonTest, AModuleCategoryComesLastWithItsPanelAndButtons)
{
    const int before = ribbon().categories()->count();
    // One entry gets a real icon and the other a null one, so both kinds pass through the same
    // checks below.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QList<QAction*> actions = ribbon().addModuleCategory(
        QStringLiteral("Survey"), {{42001, QIcon(QPixmap::fromImage(picture)), QStringLiteral("Stations")},
                                   {32813, QIcon(), QStringLiteral("Traverse")}});
    ASSERT_EQ(actions.size(), 2);
    ASSERT_EQ(ribbon().categories()->count(), before + 1);
    EXPECT_EQ(ribbon().categories()->tabText(before), QStringLiteral("Survey"));
    // The module gives one name only, and the category's single panel is found under that same
    // name.
    RibbonPanelWidget* panel = ribbon().panel(QStringLiteral("Survey"), QStringLiteral("Survey"));
    ASSERT_NE(panel, nullptr);

    const struct {
        int id;
        const char* tooltip;
    } rows[] = {{42001, "Stations"}, {32813, "Traverse"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto* button = qobject_cast<QToolButton*>(ribbon().button(QStringLiteral("Survey"), rows[i].id));
        ASSERT_NE(button, nullptr) << rows[i].id;
        EXPECT_TRUE(panel->isAncestorOf(button));
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(rows[i].tooltip));
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        // The returned actions stand in the order of the entries passed in, which lets the module
        // connect to them by index.
        EXPECT_EQ(button->defaultAction(), actions[static_cast<qsizetype>(i)]);

        int triggered = 0;
        const auto ran =
            QObject::connect(actions[static_cast<qsizetype>(i)], &QAction::triggered, [&] { ++triggered; });
        QList<int> sent;
        // Listens to the ribbon's own signal, through which a frame command's id would be sent.
        // For 32813 a wrong route would show up here as a sent id.
        const auto connection =
            QObject::connect(&ribbon(), &TarvexRibbon::commandTriggered, [&](int id) { sent.append(id); });
        const std::size_t mark = commandLine().history.size();
        button->click();
        // Both lambdas hold references to this pass's local counters, so they are disconnected
        // before the counters go out of scope.
        QObject::disconnect(connection);
        QObject::disconnect(ran);
        EXPECT_EQ(triggered, 1);
        EXPECT_TRUE(sent.isEmpty());
        // An unchanged length means that the click wrote nothing to the command line.
        EXPECT_EQ(commandLine().history.size(), mark);
    }
    // The Home category's own Line button still sends its id.
    EXPECT_NE(ribbon().button(QStringLiteral("Home"), 32813), ribbon().button(QStringLiteral("Survey"), 32813));
}

TEST_F(RibbonTest, SubItemsDropDownFromTheirButtons)
{
    struct SubRow {
        int parent;
        QStringList texts;
        // Only the first entry of each menu is triggered, so only its words are listed.
        std::vector<std::wstring> firstWords;
    };
    const SubRow rows[] = {
        {32813, {"Point"}, {L"POINT"}},
        {32815, {"3D Polyline", "Spline"}, {L"3DPOLY"}},
    };
    for (const SubRow& row : rows) {
        auto* button = qobject_cast<QToolButton*>(ribbon().button("Home", row.parent));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->menu(), nullptr) << row.parent;
        // In this mode the button's main part still runs its own command and only the arrow opens
        // the menu.
        EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
        QStringList texts;
        for (QAction* action : button->menu()->actions())
            texts << action->text();
        EXPECT_EQ(texts, row.texts);
        const std::size_t mark = commandLine().history.size();
        button->menu()->actions().front()->trigger();
        // The empty words act as Enter and answer the command just started, before the next row
        // triggers its own. What they write comes after the expected start and does not disturb
        // the comparison.
        frame->sendCommandWords({L"", L""});
        EXPECT_EQ(historySince(mark).rfind(echoed(row.firstWords), 0), 0u);
    }
}

TEST_F(RibbonTest, TooltipsAndDescriptionsComeFromTheCommandStrings)
{
    struct TipRow {
        int id;
        const char* tooltip;
        const char* description;
    };
    // A tooltip is the name, a line break and the description, while the status tip is the
    // description alone. Without a description, as for 32927, the tooltip is the name only. The
    // name need not match the button's label: 32836 is labelled "Break" but its tooltip says
    // "Brake", and 32781 has no label at all.
    const TipRow rows[] = {
        {32813, "Line\nDraw line segment (LINE)", "Draw line segment (LINE)"},
        {32851, "Zoom Extents\nZoom drawing extents (ZOOM E)", "Zoom drawing extents (ZOOM E)"},
        {32892, "Array\nCreate array of objects (ARRAY)", "Create array of objects (ARRAY)"},
        {32781, "Current layer\nMake selected object's layer the current", "Make selected object's layer the current"},
        {32836, "Brake\nBrake object (BRAKE)", "Brake object (BRAKE)"},
        {32927, "Add Layout", ""},
    };
    for (const TipRow& row : rows) {
        // An id can have several actions; the first one is taken as the sample.
        QList<QAction*> actions = ribbon().actions(row.id);
        ASSERT_FALSE(actions.isEmpty()) << row.id;
        EXPECT_EQ(actions.front()->toolTip(), QString::fromLatin1(row.tooltip)) << row.id;
        EXPECT_EQ(actions.front()->statusTip(), QString::fromLatin1(row.description)) << row.id;
    }
}

TEST_F(RibbonTest, TheTextlessLayerButtonMakesTheSelectedObjectsLayerCurrent)
{
    DrawingData& drawing = child->drawing;
    // The map's key, the layer's own id and the line's layerId below must all be 5, since that
    // number links the object to its layer.
    drawing.layers[5] = Layer::makeDefault(5, L"WALLS");
    // The combo box is filled again after the layer was added to the drawing directly, so that
    // "WALLS" can be shown in it later.
    frame->fillLayerCombo(child);
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(10, 0, 0));
    line->id = drawing.model.nextEntityId();
    line->layerId = 5;
    line->shown = true;
    AddEntity(drawing.model, line);
    CMyView* view = child->views[0];
    view->selectAll();
    // Without exactly one selected object the button would have no clear layer to take, and the
    // checks below would mean nothing.
    ASSERT_EQ(view->getSelectedCount(), 1);

    const std::size_t mark = commandLine().history.size();
    ribbon().button("Home", 32781)->click();
    EXPECT_EQ(drawing.currentLayer, 5);
    // Trimmed because only the name matters here, not any blanks around it in the box.
    EXPECT_EQ(frame->layerCombo->currentText().trimmed(), QStringLiteral("WALLS"));
    // Shows that the command line knew the word the button sent.
    EXPECT_EQ(historySince(mark).find(L"Wrong command"), std::wstring::npos) << historySince(mark);
}

TEST_F(RibbonTest, QuickAccessShowsAllButPrintPreviewAndTheTabRowHasHelpAndAbout)
{
    QStringList shown;
    QStringList all;
    for (QAction* action : ribbon().quickAccessBar()->actions()) {
        // Hidden actions stay in the bar's list, so the full list and the visible one are gathered
        // separately and differ only in "Print Preview".
        all << action->text();
        if (action->isVisible())
            shown << action->text();
    }
    EXPECT_EQ(all, (QStringList{"New", "Open", "Save", "Quick Print", "Print Preview", "Undo", "Redo"}));
    EXPECT_EQ(shown, (QStringList{"New", "Open", "Save", "Quick Print", "Undo", "Redo"}));

    QToolButton* help = ribbon().helpButton();
    ASSERT_NE(help->menu(), nullptr);
    QStringList helpItems;
    // Separators are written as "-", so that their places in the menu are compared as well.
    for (QAction* action : help->menu()->actions())
        helpItems << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(helpItems, (QStringList{"View &Help", "Visit &Tarvex homepage", "-", "&About Tarvex"}));
    EXPECT_EQ(help->popupMode(), QToolButton::InstantPopup);
    EXPECT_TRUE(ribbon().aboutButton()->text().isEmpty());
    EXPECT_FALSE(ribbon().aboutButton()->icon().isNull());
}

TEST_F(RibbonTest, ApplicationMenuListsTheFileCommandsAndRecentDocuments)
{
    QToolButton* button = ribbon().applicationButton();
    EXPECT_EQ(button->toolTip(), QStringLiteral("Tarvex 2017"));
    EXPECT_EQ(button->size(), QSize(45, 45));
    ApplicationMenu* menu = frame->applicationButton;
    ASSERT_EQ(button->menu(), menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"&New", "&Open", "&Save", "Save &As", "-", "&Print", "Recent Documents", "-",
                                  "E&xit"}));
    QStringList printItems;
    // Entries without text, such as separators, are left out because only the commands' names are
    // compared.
    for (QAction* action : menu->printMenu()->actions())
        if (!action->text().isEmpty())
            printItems << action->text();
    EXPECT_EQ(printItems, (QStringList{"&Print", "&Quick Print", "Print Pre&view"}));

    // Five files opened in turn: the four newest are listed, newest first.
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf", "d.dxf", "e.dxf"})
        addRecentDocument(QString::fromStdString(files.file(name)));
    // Opening a listed file again moves it to the front instead of listing it twice. After a to e
    // the newest four are e, d, c, b; adding c again gives c, e, d, b.
    addRecentDocument(QString::fromStdString(files.file("c.dxf")));
    // The menu is refreshed by hand, since its entries are read straight away without the menu
    // being opened.
    menu->refreshRecent();
    QStringList recent;
    for (QAction* action : menu->recentMenu()->actions())
        recent << action->text().section(QLatin1Char('/'), -1);
    EXPECT_EQ(recent, (QStringList{"c.dxf", "e.dxf", "d.dxf", "b.dxf"}));
    // Nothing stands in the menu that does nothing when chosen.
    EXPECT_EQ(menu->commandAction(RibbonIds::Options), nullptr);
}

TEST_F(RibbonTest, CategoryKeyTipsAreAltMnemonics)
{
    struct KeyRow {
        Qt::Key key;
        int index;
    };
    // The indexes follow the tab order Home 0, Insert 1, Annotation 2, View 3, Tools 4. Home comes
    // last, so that selecting it is a real change from Tools and not the state the ribbon began
    // in.
    for (const KeyRow& row : {KeyRow{Qt::Key_V, 3}, KeyRow{Qt::Key_I, 1}, KeyRow{Qt::Key_T, 4}, KeyRow{Qt::Key_H, 0}}) {
        bool found = false;
        for (QShortcut* shortcut : ribbon().findChildren<QShortcut*>()) {
            if (shortcut->key() == QKeySequence(Qt::ALT | row.key)) {
                // The signal is emitted directly, so the test needs neither key events nor an
                // active window.
                emit shortcut->activated();
                found = true;
            }
        }
        EXPECT_TRUE(found) << row.key;
        EXPECT_EQ(ribbon().categories()->currentIndex(), row.index);
    }
    QAction* paste = ribbon().actions(RibbonIds::EditPaste).front();
    EXPECT_EQ(paste->property("keyTip").toString(), QStringLiteral("v"));
    EXPECT_EQ(ribbon().applicationButton()->property("keyTip").toString(), QStringLiteral("f"));
}

TEST_F(RibbonTest, EditingShortcutsSendWordsUnlessATextFieldHasTheFocus)
{
    frame->show();
    frame->activateWindow();
    // A widget gets the keyboard focus only in an active window, and the test depends on which
    // widget has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QAction* copy = nullptr;
    for (QAction* action : frame->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Copy))
            copy = action;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcutContext(), Qt::WindowShortcut);

    frame->commandDialog->inputLine()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == frame->commandDialog->inputLine(); }));
    std::size_t mark = commandLine().history.size();
    // Triggering the action skips Qt's own shortcut handling, so it is the frame's handler that
    // must notice the text field's focus and keep the word back.
    copy->trigger();
    EXPECT_EQ(historySince(mark).find(L"> COPY"), std::wstring::npos);

    QWidget* viewWidget = child->widgetOfView(child->activeView);
    ASSERT_NE(viewWidget, nullptr);
    viewWidget->setFocus(Qt::OtherFocusReason);
    // The focus change is waited for, because triggering too early would still find the input line
    // focused and send nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == viewWidget; }));
    // A new mark is needed, so that the second check sees only what this trigger wrote.
    mark = commandLine().history.size();
    copy->trigger();
    EXPECT_EQ(historySince(mark).rfind(L"\n> COPY", 0), 0u);
}

// ---- Toggles and their settings -------------------------------------------------

TEST_F(RibbonTest, StatusTogglesWriteTheirSettingsAndSnapItemsFlipTheirBits)
{
    const std::pair<int, const char*> stored[] = {
        {TarvexStatusBar::LwtId, "dispLineWeight"}, {TarvexStatusBar::DynId, "dynInput"},
        {TarvexStatusBar::GridId, "dispGridLines"}};
    for (const auto& [id, key] : stored) {
        QToolButton* toggle = frame->statusBar->toggle(id);
        // Each toggle must start checked: the first click then stores 0 and the second 1, which
        // also puts the setting back for the checks that follow.
        ASSERT_TRUE(toggle->isChecked()) << key;
        toggle->click();
        EXPECT_EQ(settings::readInt(key), 0) << key;
        EXPECT_FALSE(toggle->isChecked()) << key;
        toggle->click();
        EXPECT_EQ(settings::readInt(key), 1) << key;
        EXPECT_TRUE(toggle->isChecked()) << key;
    }
    EXPECT_TRUE(frame->lineWeightOn);

    // The four bits add up to 0x2E. Flipping them in this order takes the modes from 0x2E to 0x2A,
    // 0x28, 0x20 and 0, so the final check also proves that exactly these four were set at the
    // start.
    const std::pair<int, int> snaps[] = {{TarvexStatusBar::SnapEndPointId, 0x04},
                                         {TarvexStatusBar::SnapNearestId, 0x02},
                                         {TarvexStatusBar::SnapIntersectionId, 0x08},
                                         {TarvexStatusBar::SnapPerpendicularId, 0x20}};
    for (const auto& [id, bit] : snaps) {
        const int before = frame->snapModes;
        frame->OnCommand(id);
        EXPECT_EQ(frame->snapModes, before ^ bit) << id;
        // The bit was set before, so after the flip the command must show as unchecked.
        EXPECT_FALSE(frame->commandChecked(id)) << id;
    }
    EXPECT_EQ(frame->snapModes, 0);
}

TEST_F(RibbonTest, PaneCheckBoxesShowAndHideTheirPanes)
{
    frame->show();
    const std::pair<int, QWidget*> panes[] = {{32783, static_cast<QWidget*>(frame->propertiesPane)},
                                              {32784, static_cast<QWidget*>(frame->commandPane)},
                                              {32785, static_cast<QWidget*>(frame->blockExplorerPane)}};
    for (const auto& [id, pane] : panes) {
        // value(0) gives a null pointer when the id has no check box, so the next line reports it
        // instead of reading past the list's end.
        QCheckBox* box = ribbon().checkBoxes(id).value(0);
        ASSERT_NE(box, nullptr) << id;
        EXPECT_TRUE(box->isChecked()) << id;
        box->click();
        EXPECT_FALSE(box->isChecked()) << id;
        // isHidden() tells whether the pane itself was hidden, not whether it can be seen on the
        // screen, so a covered or tabbed pane does not confuse the check.
        EXPECT_TRUE(pane->isHidden()) << id;
        box->click();
        EXPECT_TRUE(box->isChecked()) << id;
        EXPECT_FALSE(pane->isHidden()) << id;
    }
}

TEST_F(RibbonTest, UndoIsEnabledOnlyWhileTheUndoDepthExceedsTheRedoCount)
{
    // The enabled flags are refreshed on request, so each query updates them first. Otherwise it
    // could read the state from before the last command.
    const auto enabled = [this](int id) {
        frame->updateCommandStates();
        return ribbon().actions(id).front()->isEnabled();
    };
    EXPECT_FALSE(enabled(RibbonIds::EditUndo));
    EXPECT_FALSE(enabled(RibbonIds::EditRedo));
    // Draws one line; the last, empty word ends LINE, so that the command is complete before the
    // undo depth is read.
    frame->sendCommandWords({L"LINE", L"0,0", L"10,0", L""});
    ASSERT_GT(child->drawing.undo.depth(), 0);
    EXPECT_TRUE(enabled(RibbonIds::EditUndo));
    EXPECT_FALSE(enabled(RibbonIds::EditRedo));
    ribbon().actions(RibbonIds::EditUndo).front()->trigger();
    // Undoing leaves the depth as it is and raises the redo count. With one entry, for example,
    // undo is allowed while 1 > 0 and no longer once the redo count is 1 too.
    EXPECT_EQ(child->drawing.undo.depth(), child->drawing.undo.redoCount());
    EXPECT_FALSE(enabled(RibbonIds::EditUndo));
    EXPECT_TRUE(enabled(RibbonIds::EditRedo));
    // Every quick-access and hidden action of the id follows.
    for (QAction* action : ribbon().actions(RibbonIds::EditRedo))
        EXPECT_TRUE(action->isEnabled());
}

TEST_F(RibbonTest, BackgroundToggleOnALayoutKeepsItWhite)
{
    // The view at index 0 is the model and the one at index 1 the first layout. The frame's
    // current view is set as well, since the test acts on it directly.
    child->activateView(1);
    CMyView* layoutView = child->views.at(1);
    frame->currentView = layoutView;
    layoutView->greyLevel = 1.0f;
    const float before = renderState().backgroundGrey;
    QCheckBox* box = ribbon().checkBoxes(32874).value(0);
    ASSERT_NE(box, nullptr);
    const bool checkedBefore = box->isChecked();
    box->click();
    // The level flips between 0 and 1, whichever it was before, so the test does not depend on the
    // starting colour.
    EXPECT_EQ(renderState().backgroundGrey, 1.0f - before);
    // The setting holds 0 for a level of 0 and 1 otherwise.
    EXPECT_EQ(settings::readInt("bkgColor"), renderState().backgroundGrey == 0.0f ? 0 : 1);
    EXPECT_NE(box->isChecked(), checkedBefore);
    // The global level has changed, but the layout's own level must stay at 1, the value it was
    // given above.
    EXPECT_EQ(layoutView->greyLevel, 1.0f);

    // On the model tab the view takes the new level.
    child->activateView(0);
    frame->currentView = child->views.at(0);
    box->click();
    EXPECT_EQ(child->views.at(0)->greyLevel, renderState().backgroundGrey);
}

TEST_F(RibbonTest, ModelPaperOnALayoutWithoutViewportKeepsPaper)
{
    CMyView* layoutView = child->views.at(1);
    child->activateView(1);
    frame->currentView = layoutView;
    child->activeView = layoutView;
    layoutView->isLayout = true;
    layoutView->paperSpaceActive = true;
    ASSERT_NE(layoutView->layout, nullptr);
    // With no viewport in the layout there is no model space to enter, so the click must leave
    // paper space active and the status text as it was.
    layoutView->layout->viewportIds.clear();
    frame->statusBar->toggle(TarvexStatusBar::SpaceId)->click();
    EXPECT_TRUE(layoutView->paperSpaceActive);
    EXPECT_EQ(frame->statusBar->elementText(3), QStringLiteral("PAPER"));
}

// ---- Layouts ---------------------------------------------------------------------

TEST_F(RibbonTest, AddLayoutNeverRepeatsALayoutsName)
{
    QTabWidget* tabs = child->tabView();
    // A new drawing opens with the model and one layout, which is why the first layout added here
    // is number 2.
    ASSERT_EQ(tabs->count(), 2);
    ribbon().button("View", 32927)->click();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Layout2"));
    ribbon().button("View", 32927)->click();
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Layout3")) << "model and two layouts give the number 3";
    EXPECT_TRUE(child->document()->isModified());
    CMyView* added = child->views.back();
    EXPECT_TRUE(added->isLayout);
    EXPECT_TRUE(added->paperSpaceActive);
    ASSERT_NE(added->layout, nullptr);
    // The tab and the layout each hold the name; both must agree.
    EXPECT_EQ(added->layout->name, L"Layout3");

    struct NameCase {
        QStringList layouts; // tab texts after "Model"
        const char* expected;
    };
    // The expected numbers fit a search that starts at the tab count, the model included, and goes
    // up until a name is free. Two layouts start at 3: with "Layout3" taken the result is 4. Case
    // does not count: "layout3" blocks 3 and "Layout4" blocks 4, which leaves 5. Gaps below the
    // start are not filled, so the first case does not give "Layout2".
    const NameCase cases[] = {
        {{"Layout1", "Layout3"}, "Layout4"},
        {{"Layout1", "Layout2"}, "Layout3"},
        {{"Layout2", "Sheet"}, "Layout3"},
        {{"layout3", "Layout4"}, "Layout5"},
    };
    for (const NameCase& c : cases) {
        CChildFrame other(frame);
        // Tabs are added until there is one for the model and one for each name, then renamed.
        // Only the tab texts change, so the new name must be worked out from them.
        while (other.tabView()->count() < c.layouts.size() + 1)
            other.addView(QStringLiteral("x"));
        for (int i = 0; i < c.layouts.size(); ++i)
            other.tabView()->setTabText(i + 1, c.layouts[i]);
        EXPECT_EQ(CMainFrame::newLayoutName(other), QString::fromLatin1(c.expected)) << c.layouts.join(',').toStdString();
    }
}

// The layout names of a saved file as ezdxf reads them, in tab order, joined
// by ",".
std::string layoutNamesByEzdxf(const std::string& path)
{
    // The file's path reaches the script as its first argument. The names are joined by commas,
    // which works because no layout name used here contains one.
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "print(','.join(d.layout_names_in_taborder()))\n";
    return ezdxfPrints(script, path);
}

TEST_F(RibbonTest, AddedLayoutsKeepDistinctNamesInTheSavedFile)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ribbon().button("View", 32927)->click();
    // The second layout is renamed "Layout3", as a drawing read from a file
    // may name it; the next one must not take that name again.
    CMyView* renamed = child->views.back();
    // The name is changed in the layout and on its tab together, as the two are held separately.
    renamed->layout->name = L"Layout3";
    child->tabView()->setTabText(2, QStringLiteral("Layout3"));
    ribbon().button("View", 32927)->click();
    // Three tabs suggest "Layout3", but the renamed tab holds that name, so the next number is
    // taken.
    EXPECT_EQ(child->tabView()->tabText(3), QStringLiteral("Layout4"));
    const std::string path = files.file("layouts.dxf");
    ASSERT_TRUE(child->document()->OnSaveDocument(QString::fromStdString(path)));
    // Compares what another DXF reader finds, so a mistake shared by the program's own writer and
    // reader would still show.
    EXPECT_EQ(layoutNamesByEzdxf(path), "Model,Layout1,Layout3,Layout4");
}

// ---- Xref ------------------------------------------------------------------------

TEST_F(RibbonTest, XrefRoutesByExtensionAndNamesBlocksAfterTheFiles)
{
    // Only the last extension counts, and its case does not: "/x/plan.dwg.dxf" is not read as DWG
    // while "PLAN.DwG" is. A bare "dwg" has no extension at all.
    const std::pair<const char*, bool> routes[] = {
        {"PLAN.DwG", true}, {"plan.dwg", true}, {"plan.bak", false}, {"plan.dxf", false},
        {"/x/plan.dwg.dxf", false}, {"C:\\x\\PLAN.DWG", true}, {"dwg", false},
    };
    for (const auto& [path, dwg] : routes)
        EXPECT_EQ(CMainFrame::readsAsDwg(QString::fromLatin1(path)), dwg) << path;
    // The name runs from the last slash or backslash to the last dot, so "site.v2.DWG" keeps
    // "site.v2" and a path mixing both separators still gives "(part)". A name without a dot stays
    // whole.
    const std::pair<const char*, const char*> names[] = {
        {"C:\\drawings\\plan.dxf", "plan"}, {"/a/b/site.v2.DWG", "site.v2"}, {"noext", "noext"},
        {"/a/b\\c/(part).dxf", "(part)"},
    };
    for (const auto& [path, name] : names)
        EXPECT_EQ(CMainFrame::xrefBlockName(QString::fromLatin1(path)), QString::fromLatin1(name)) << path;
}

TEST_F(RibbonTest, XrefOfTwoDrawingsDefinesTwoBlocksAndInsertsNothing)
{
    chooseXrefFiles({writeDrawing("north.dxf"), writeDrawing("south.dxf")});
    const std::size_t mark = commandLine().history.size();
    ribbon().button("Insert", 32867)->click();
    EXPECT_NE(child->drawing.findBlockByName(L"north"), nullptr);
    EXPECT_NE(child->drawing.findBlockByName(L"south"), nullptr);
    // With two blocks there is no single one to place, so INSERT must not start. A single file
    // does start it, as the test with "_detail.dxf" shows.
    EXPECT_EQ(historySince(mark).find(L"INSERT"), std::wstring::npos);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RibbonTest, AFailingXrefIsReportedAndTheNextFileIsRead)
{
    const QString broken = QString::fromStdString(files.file("broken.dxf"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no drawing\n");
    // Closing writes the buffered text to disk before the frame tries to read the file.
    file.close();
    // The broken file comes first, so that finding the "after" block proves the loop went on past
    // the failure.
    chooseXrefFiles({broken, writeDrawing("after.dxf")});
    ribbon().button("Insert", 32867)->click();
    // The comparison covers the whole list: one message for the broken file and none for the good
    // one.
    EXPECT_EQ(messages, QStringList{"Can't make XREF from drawing file!"});
    EXPECT_NE(child->drawing.findBlockByName(L"after"), nullptr);
}

TEST_F(RibbonTest, OneXrefSendsInsertAndTheBlockNameAsItIs)
{
    chooseXrefFiles({writeDrawing("_detail.dxf")});
    const std::size_t mark = commandLine().history.size();
    ribbon().button("Insert", 32867)->click();
    const std::wstring history = historySince(mark);
    // INSERT must be followed at once by the block's name, given as the answer to its first
    // prompt.
    EXPECT_NE(history.find(L"> INSERT\n> _detail"), std::wstring::npos) << QString::fromStdWString(history).toStdString();
    EXPECT_NE(child->drawing.findBlockByName(L"_detail"), nullptr);
    // The leading "_" is part of the name: nothing strips it.
    EXPECT_EQ(child->activeView->inputText, L"_detail");
}

// ---- Linetype hint ---------------------------------------------------------------

TEST_F(RibbonTest, TheFirstLinetypePickShowsTheHintAndAfterARestartNothing)
{
    // The hint appears only while this variable is 1, so the test needs the value a new setup
    // starts with.
    ASSERT_EQ(GetSysVar(L"SHOWLTYPEMSG").intValue, 1);
    // The line types are loaded from the source tree's support folder only if starting the program
    // has not already filled the table.
    if (masterLineTypes().empty())
        loadLineTypes(TARVEX_SOURCE_SUPPORT_DIR);
    frame->updateCommandStates();
    // Entries 1 and 2 are picked below, so the box needs at least three.
    ASSERT_GT(frame->lineTypeCombo->count(), 2);
    // QComboBox emits activated only for a user's choice and not when its index is set by code, so
    // the test emits it itself.
    emit frame->lineTypeCombo->activated(1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("If need more line types, update file tarv.lin\nin folder ")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("support")));
    EXPECT_EQ(child->drawing.currentLineType, 1);
    // The first pick stores 0, and this value is what keeps the hint away both now and after a
    // restart.
    EXPECT_EQ(settings::readInt("showLTypeMsg"), 0);
    emit frame->lineTypeCombo->activated(2);
    // The count is still 1: the second pick added no message.
    EXPECT_EQ(messages.size(), 1);

    // A restart reads the stored value.
    InitSystemVariables();
    EXPECT_EQ(GetSysVar(L"SHOWLTYPEMSG").intValue, 0);
    emit frame->lineTypeCombo->activated(1);
    EXPECT_EQ(messages.size(), 1);
}

// ---- Layer combo ------------------------------------------------------------------

TEST_F(RibbonTest, LayerComboIsFilledFromTheActiveDrawing)
{
    ASSERT_NE(frame->layerCombo, nullptr);
    Layer walls;
    walls.id = 7;
    walls.name = L"Walls";
    // The key in the map must equal the layer's own id.
    child->drawing.layers[walls.id] = walls;
    // A null frame stands for the active drawing, which the expected names confirm.
    frame->fillLayerCombo(nullptr);
    std::vector<std::wstring> names;
    for (const CExtRibbonComboBox::Row& row : frame->layerCombo->rows())
        names.push_back(row.name.toStdWString());
    // The layer "0" is already in the new drawing and comes before the added one.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"0", L"Walls"}));
}

TEST_F(RibbonTest, FirstRegenerationWaitsForAViewThatCanDrawAndActsOnce)
{
    // The started program's view becomes ready: timer 1028 acts and stops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->firstRegenerationPending(); }, 3000));
    EXPECT_TRUE(child->activeView->glReady);

    // A frame without any drawing keeps waiting.
    CMainFrame bare;
    ASSERT_TRUE(bare.LoadFrame());
    // Three intervals let the timer fire more than once, so a flag that is still set means the
    // frame looked and found nothing to draw, not that the timer had yet to run.
    QTest::qWait(CMainFrame::FirstRegenIntervalMs * 3);
    EXPECT_TRUE(bare.firstRegenerationPending());
}

// ---- Frame events ------------------------------------------------------------------

class ExitRecorder : public ApplicationEventSink {
public:
    // Counts the calls, so that the test can tell one notice for each attempt to close from a
    // missing or doubled one.
    void applicationExit() override { ++exits; }
    int exits = 0;
};

TEST_F(RibbonTest, ClosingTellsTheModulesEvenWhenTheSaveQuestionCancelsIt)
{
    ExitRecorder recorder;
    // The former sink is kept and put back at the end, because the recorder is a local object that
    // must not stay installed after the test.
    ApplicationEventSink* previous = installApplicationEventSink(&recorder);
    // An unsaved change is what makes closing ask its question; the fixture answers it with the
    // value set below.
    child->document()->setModified(true);
    answer = MessageAnswer::Cancel;
    frame->show();
    EXPECT_FALSE(frame->close());
    // The modules are told before the outcome is known, so they hear of an exit even though Cancel
    // keeps the window open. They must not take the call as proof that the program ends.
    EXPECT_EQ(recorder.exits, 1);
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Save changes to")));

    // Answering No lets the second attempt go through and drops the change. The modules are then
    // told again, which makes two calls in all.
    answer = MessageAnswer::No;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(recorder.exits, 2);
    installApplicationEventSink(previous);
}

// ---- Painting --------------------------------------------------------------------

class RecordingHooks : public RibbonPaintHooks {
public:
    // Notes the call and passes it on to the base class, so the frame is still drawn and the
    // returned colour is the usual one.
    QColor drawTabsFrame(QPainter& painter, const QRect& tabs) override
    {
        calls << "tabs";
        return RibbonPaintHooks::drawTabsFrame(painter, tabs);
    }
    // Draws nothing and only records, so the category's background is left to whatever lies
    // beneath.
    void drawCategory(QPainter&, const QRect&, const QRect& activeTab) override
    {
        calls << "category";
        activeTabs << activeTab;
    }
    // Every tab is filled with red, a colour the test can look for in the picture, but only the
    // active one is noted.
    QColor drawCategoryTab(QPainter& painter, const QRect& tab, const TabState& state) override
    {
        if (state.active)
            calls << "active tab";
        painter.fillRect(tab, Qt::red);
        return QColor(Qt::green);
    }
    QColor drawPanel(QPainter& painter, const QRect& panel, bool collapsed, bool highlighted) override
    {
        calls << "panel";
        return RibbonPaintHooks::drawPanel(painter, panel, collapsed, highlighted);
    }
    // Records the caption instead of drawing it, so the names must be read from this list and not
    // from the picture.
    void drawPanelCaption(QPainter&, const QRect&, const QString& name, bool) override { captions << name; }

    // A set, because how often and in which order the parts are painted does not matter, only that
    // each hook was reached.
    QSet<QString> calls;
    QStringList captions;
    QList<QRect> activeTabs;
};

TEST_F(RibbonTest, TheRibbonPaintsThroughTheVisualStyleHooks)
{
    RecordingHooks hooks;
    ribbon().setPaintHooks(&hooks);
    // The window is made wide because panels of a narrow ribbon collapse, and the captions of
    // "Draw" and "Modify" are looked for below.
    frame->resize(1600, 900);
    frame->show();
    // grab() paints the widget into a pixmap at once, so all hooks have run when it returns.
    const QImage picture = ribbon().grab().toImage();
    // The hooks are taken out before the checks, since they are a local object and a later repaint
    // must not reach them.
    ribbon().setPaintHooks(nullptr);
    EXPECT_EQ(hooks.calls, (QSet<QString>{"tabs", "category", "active tab", "panel"}));
    EXPECT_TRUE(hooks.captions.contains(QStringLiteral("Draw")));
    EXPECT_TRUE(hooks.captions.contains(QStringLiteral("Modify")));
    // The tab the hook filled shows red where the "Home" text is not.
    QTabBar* tabs = ribbon().categories()->tabBar();
    // The tab's corner is turned into the ribbon's coordinates and moved 2 pixels inwards, away
    // from the tab's edge and its text.
    const QPoint corner = tabs->mapTo(&ribbon(), tabs->tabRect(0).topLeft()) + QPoint(2, 2);
    // The picture counts device pixels: at a ratio of 2 the point (10, 10) is read at (20, 20).
    EXPECT_EQ(picture.pixelColor(corner * picture.devicePixelRatio()), QColor(Qt::red));
}

} // namespace
