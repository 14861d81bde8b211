#pragma once

#include <string>
#include <vector>

// The ribbon's content as data: its categories, their panels and every
// element, in the order they appear. The ribbon widget builds itself from
// these tables and nothing else, so tests can read them too.

enum class RibbonElementKind {
    Button,    // a tool button; large when it has a large image
    SubItem,   // a drop-down entry of the button named by parentId
    CheckBox,
    Combo,     // a slot for one of the frame's two combos
    Hidden,    // not shown in a panel; the quick-access bar uses it
};

struct RibbonElement {
    int id;
    const char* category;
    const char* panel;
    RibbonElementKind kind;
    const char* text;
    int smallImage; // index into the category's small strip; -1 none
    int largeImage; // -1: shown small
    int parentId;   // a sub-item's button; 0 otherwise
};

struct RibbonCategory {
    const char* name;
    char keyTip;
};

struct RibbonPanel {
    const char* category;
    const char* name;
    const char* keyTips;
    int icon; // index of the panel picture shown when collapsed (0..4)
};

// Categories in tab order: Home, Insert, Annotation, View, Tools.
const std::vector<RibbonCategory>& ribbonCategories();
// Panels in order, category by category.
const std::vector<RibbonPanel>& ribbonPanels();
// Every element, panel by panel in order.
const std::vector<RibbonElement>& ribbonElements();

// The element key tips: the key, and the key inside its menu (empty when
// none).
struct RibbonKeyTip {
    int id;
    std::string keys;
    std::string menuKeys;
};
const std::vector<RibbonKeyTip>& ribbonKeyTips();

// The command's string resource: its description and tooltip. Both empty
// for an id without one.
struct CommandStrings {
    std::wstring description;
    std::wstring tooltip;
};
CommandStrings commandStrings(int id);

// Command ids of the application menu, quick-access bar and tab row.
namespace RibbonIds {
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608;
constexpr int FilePrintPreview = 57609;
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int ApplicationButton = 32778;
constexpr int Options = 32779;
constexpr int Help = 32897;
constexpr int HomePage = 32854;
} // namespace RibbonIds
