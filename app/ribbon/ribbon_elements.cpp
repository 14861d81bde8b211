/*
 * Supplies the fixed data a ribbon is built from: categories, the panels in them, the elements in
 * the panels, key tips for single commands, and a pair of descriptive strings per command. Rows
 * refer to one another by plain values, not pointers: a panel repeats its category's name, an
 * element repeats both its category's and its panel's, and key tips and strings are tied to
 * elements by command id. Each table is built on the first call of its function and is read-only
 * from then on, so the functions can be called in any order.
 */
#include "ribbon_elements.h"

#include <map>

namespace {

using K = RibbonElementKind;

} // namespace

// The names here are keys as well as captions: panel and element rows repeat them letter for
// letter, so renaming a category means changing it in all three tables.
const std::vector<RibbonCategory>& ribbonCategories()
{
    // A function-local static is built once, on the first call, even if several threads make that
    // call together. The returned reference therefore stays valid between calls, and no other
    // file's static initialisation can see the table half built.
    static const std::vector<RibbonCategory> categories = {
        {"Home", 'h'}, {"Insert", 'i'}, {"Annotation", 'a'}, {"View", 'v'}, {"Tools", 't'},
    };
    return categories;
}

// A panel is identified by category and name together, since the name alone is not unique: "Block"
// stands under both Home and Insert, with different elements in each.
const std::vector<RibbonPanel>& ribbonPanels()
{
    // The vector keeps the rows as written, so moving a row changes the order in which callers
    // meet the panels. A name must match the element rows exactly, punctuation included, as in
    // "(S)pline edit".
    static const std::vector<RibbonPanel> panels = {
        {"Home", "Draw", "lpca", 1},
        {"Home", "Modify", "mrs", 2},
        {"Home", "Annotation", "td", 4},
        {"Home", "Block", "mi", 4},
        {"Home", "Layers", "lc", 4},
        {"Home", "(S)pline edit", "adb", 4},
        {"Home", "Properties", "prk", 3},
        {"Home", "Clipboard", "cyz", 3},
        {"Insert", "Block", "mi", 0},
        {"Insert", "Reference", "ix", 1},
        {"Annotation", "Text", "t", 0},
        {"Annotation", "Dimension", "alrg", 1},
        {"Annotation", "Style", "s", 1},
        {"View", "Zoom", "erw", 0},
        {"View", "Layout", "l", 1},
        {"View", "Viewport", "a", 1},
        {"View", "Views", "otlfi", 4},
        {"View", "Palettes", "pcb", 4},
        {"Tools", "Draw order", "bf", 0},
        {"Tools", "Convert", "p", 0},
        {"Tools", "Lisp", "l", 0},
        {"Tools", "Options", "b", 0},
    };
    return panels;
}

// A command may have a row in several categories, so an id is unique only within one category. For
// example 32839 is "Dimension" under Home and "Aligned" under Annotation, and 32825 appears in
// both Home and Insert. Code looking for one particular row has to compare the category too; a
// search by id alone can meet several.
const std::vector<RibbonElement>& ribbonElements()
{
    // The two numbers after the label count separately in each category: "Make" has 11 in Home but
    // 0 in Insert, so they can't be copied along with a row. The second is either equal to the
    // first or -1, and combos and check boxes have -1 in both. The last value is 0 except in a
    // SubItem row, where it is the id of a button in the same panel: Point (32812) names Line
    // (32813), and 3D Polyline and Spline both name Polyline (32815). Each sub-item stands below
    // the button it names, so a single pass from the top meets the button first.
    static const std::vector<RibbonElement> elements = {
        // Home
        {32813, "Home", "Draw", K::Button, "Line", 1, 1, 0},
        {32812, "Home", "Draw", K::SubItem, "Point", 0, 0, 32813},
        {32815, "Home", "Draw", K::Button, "Polyline", 3, 3, 0},
        {32816, "Home", "Draw", K::SubItem, "3D Polyline", 4, 4, 32815},
        {32828, "Home", "Draw", K::SubItem, "Spline", 5, 5, 32815},
        {32817, "Home", "Draw", K::Button, "Circle", 7, 7, 0},
        {32819, "Home", "Draw", K::Button, "Arc", 9, 9, 0},
        {32824, "Home", "Draw", K::Button, "Rectangle", 6, -1, 0},
        {32818, "Home", "Draw", K::Button, "Ellipse", 8, -1, 0},
        {32822, "Home", "Draw", K::Button, "Hatch", 10, -1, 0},
        {32877, "Home", "Modify", K::Button, "Move", 15, -1, 0},
        {32878, "Home", "Modify", K::Button, "Rotate", 16, -1, 0},
        {32879, "Home", "Modify", K::Button, "Scale", 17, -1, 0},
        {32889, "Home", "Modify", K::Button, "Erase", 18, -1, 0},
        {32890, "Home", "Modify", K::Button, "Duplicate", 19, -1, 0},
        {32891, "Home", "Modify", K::Button, "Mirror", 20, -1, 0},
        {32882, "Home", "Modify", K::Button, "Offset", 21, -1, 0},
        {32892, "Home", "Modify", K::Button, "Array", 22, -1, 0},
        {32880, "Home", "Modify", K::Button, "Trim", 23, -1, 0},
        {32881, "Home", "Modify", K::Button, "Extend", 24, -1, 0},
        {32883, "Home", "Modify", K::Button, "Explode", 25, -1, 0},
        {32893, "Home", "Modify", K::Button, "Area Split", 26, -1, 0},
        {32827, "Home", "Annotation", K::Button, "Text", 14, 14, 0},
        {32839, "Home", "Annotation", K::Button, "Dimension", 32, 32, 0},
        {32840, "Home", "Annotation", K::Button, "Linear", 33, -1, 0},
        {32841, "Home", "Annotation", K::Button, "Radius", 34, -1, 0},
        {32896, "Home", "Annotation", K::Button, "Angular", 36, -1, 0},
        {32825, "Home", "Block", K::Button, "Make", 11, 11, 0},
        {32826, "Home", "Block", K::Button, "Insert", 12, 12, 0},
        {32780, "Home", "Layers", K::Button, "Layer Properties", 28, 28, 0},
        {32781, "Home", "Layers", K::Button, "", 29, -1, 0},
        {32903, "Home", "(S)pline edit", K::Button, "Join polylines", 46, 46, 0},
        {32834, "Home", "(S)pline edit", K::Button, "Add vertex", 43, -1, 0},
        {32835, "Home", "(S)pline edit", K::Button, "Remove vertex", 44, -1, 0},
        {32836, "Home", "(S)pline edit", K::Button, "Break", 45, -1, 0},
        {32922, "Home", "Properties", K::Button, "Object Properties", 27, 27, 0},
        {32772, "Home", "Properties", K::Combo, "", -1, -1, 0},
        {32774, "Home", "Properties", K::Combo, "", -1, -1, 0},
        {57635, "Home", "Clipboard", K::Button, "Cut", 47, -1, 0},
        {57634, "Home", "Clipboard", K::Button, "Copy", 48, -1, 0},
        {57637, "Home", "Clipboard", K::Button, "Paste", 49, -1, 0},
        {57643, "Home", "", K::Hidden, "Undo", 52, -1, 0},
        {57644, "Home", "", K::Hidden, "Redo", 53, -1, 0},
        // Insert
        {32825, "Insert", "Block", K::Button, "Make", 0, 0, 0},
        {32826, "Insert", "Block", K::Button, "Insert", 1, 1, 0},
        {32823, "Insert", "Reference", K::Button, "Image", 2, 2, 0},
        {32867, "Insert", "Reference", K::Button, "Xref", 3, 3, 0},
        // Annotation
        {32827, "Annotation", "Text", K::Button, "Text", 0, 0, 0},
        {32839, "Annotation", "Dimension", K::Button, "Aligned", 1, 1, 0},
        {32840, "Annotation", "Dimension", K::Button, "Linear", 2, 2, 0},
        {32841, "Annotation", "Dimension", K::Button, "Radius", 3, -1, 0},
        {32896, "Annotation", "Dimension", K::Button, "Angular", 4, -1, 0},
        {32894, "Annotation", "Dimension", K::Button, "Diameter", 5, -1, 0},
        {32865, "Annotation", "Style", K::Button, "Dimension Style", 6, 6, 0},
        // View
        {32851, "View", "Zoom", K::Button, "Extents", 0, 0, 0},
        {32920, "View", "Zoom", K::Button, "Pan", 1, -1, 0},
        {32921, "View", "Zoom", K::Button, "Realtime", 2, -1, 0},
        {32855, "View", "Zoom", K::Button, "Window", 3, -1, 0},
        {32927, "View", "Layout", K::Button, "Add Layout", 4, 4, 0},
        {32928, "View", "Layout", K::Button, "Page setup", -1, -1, 0},
        {32929, "View", "Layout", K::Button, "Plot scale", -1, -1, 0},
        {32856, "View", "Viewport", K::Button, "Add Viewport", 5, 5, 0},
        {32904, "View", "Views", K::Button, "3D Orbit", 6, 6, 0},
        {32917, "View", "Views", K::Button, "Top", 7, 7, 0},
        {32908, "View", "Views", K::Button, "Left", -1, -1, 0},
        {32907, "View", "Views", K::Button, "Front", -1, -1, 0},
        {32912, "View", "Views", K::Button, "Isometric", -1, -1, 0},
        {32783, "View", "Palettes", K::CheckBox, "Property Pane", -1, -1, 0},
        {32784, "View", "Palettes", K::CheckBox, "Command window", -1, -1, 0},
        {32785, "View", "Palettes", K::CheckBox, "Block Explorer", -1, -1, 0},
        // Tools
        {32838, "Tools", "Draw order", K::Button, "To Front", 0, -1, 0},
        {32837, "Tools", "Draw order", K::Button, "To Back", 1, -1, 0},
        {32916, "Tools", "Convert", K::Button, "To 3DPoly", -1, -1, 0},
        {32829, "Tools", "Lisp", K::Button, "Load", 2, 2, 0},
        {32830, "Tools", "Lisp", K::Button, "Edit", 3, 3, 0},
        {32874, "Tools", "Options", K::CheckBox, "Black bkg.", -1, -1, 0},
    };
    return elements;
}

// Key tips belong to a command id, not to a category or panel, so one entry serves the command
// wherever it is shown.
const std::vector<RibbonKeyTip>& ribbonKeyTips()
{
    // The lambda is called on the spot and only for the first call of the function, so the texts
    // are split once and later calls just return the finished vector.
    static const std::vector<RibbonKeyTip> tips = [] {
        // Each text is written in a compact form, either one key tip or two joined by '&'; the
        // loop below takes it apart.
        const std::pair<int, std::string> table[] = {
            {RibbonIds::AppAbout, "a"}, {RibbonIds::FilePrint, "p&w"}, {RibbonIds::EditPaste, "v"},
            {RibbonIds::EditCopy, "c"}, {RibbonIds::EditCut, "x"},
        };
        std::vector<RibbonKeyTip> result;
        for (const auto& [id, text] : table) {
            // For "p&w" the '&' is at index 1, so the entry gets "p" and "w"; the '&' itself is
            // dropped.
            const std::size_t amp = text.find('&');
            // A text without '&' needs its own branch. npos + 1 wraps round to 0, so the split
            // below would put the whole text into both parts: "a" would give "a" and "a" instead
            // of "a" and an empty second part.
            if (amp == std::string::npos)
                result.push_back({id, text, {}});
            else
                result.push_back({id, text.substr(0, amp), text.substr(amp + 1)});
        }
        return result;
    }();
    return tips;
}

// Looks the strings up by id alone, so a command has the same pair in every category, whatever its
// label there. The result is returned by value and does not depend on the table. Adding an element
// row does not add strings; they need an entry of their own here.
CommandStrings commandStrings(int id)
{
    // The map sorts by id, so the order of the rows is free, as with 32781 after 32929. Ids must
    // not repeat, because only one of two rows with the same id would be kept, without any error.
    static const std::map<int, const wchar_t*> strings = {
        {32812, L"Draw point (POINT)\nPoint"},
        {32813, L"Draw line segment (LINE)\nLine"},
        {32815, L"Draw polyline (PLINE)\nPolyline"},
        {32816, L"Draw 3D polyline (3DPOLY)\n3D Polyline"},
        {32817, L"Draw circle (CIRCLE)\nCircle"},
        {32818, L"Draw ellipse (ELLIPSE)\nEllipse"},
        {32819, L"Draw arc (ARC)\nArc"},
        {32822, L"Draw hatch (HATCH)\nHatch"},
        {32823, L"Insert image (RASTER)\nInsert Image"},
        {32824, L"Draw rectangle (RECT)\nRectangle"},
        {32825, L"Make a new block (BLOCK)\nMake a Block"},
        {32826, L"Insert block (INSERT)\nInsert Block"},
        {32827, L"Draw text object (TEXT)\nText"},
        {32828, L"Draw spline (SPLINE)\nSpline"},
        {32829, L"Load LISP script (APPLOAD)\nLoad LISP"},
        {32830, L"Edit LISP script (LISPEDIT)\nEdit LISP"},
        {32834, L"Add vertex to polyline (PADDVERTEX)\nAdd Vertex"},
        {32835, L"Delete vertex from polyline (PDELVERTEX)\nDelete Vertex"},
        {32836, L"Brake object (BRAKE)\nBrake"},
        {32837, L"Send object to back\nSend To Back"},
        {32838, L"Bring object to front\nBring To Front"},
        {32839, L"Draw aligned dimension\nDimension Aligned"},
        {32840, L"Draw linear dimension\nDimension Linear"},
        {32841, L"Draw radius dimension\nDimension Radius"},
        {32851, L"Zoom drawing extents (ZOOM E)\nZoom Extents"},
        {32855, L"Zoom window (ZOOM W)\nZoom Window"},
        {32856, L"Add a new viewport to layout\nAdd viewport"},
        {32877, L"Move object(s) (MOVE)\nMove"},
        {32878, L"Rotate object(s) (ROTATE)\nRotate"},
        {32879, L"Scale object(s) (SCALE)\nScale"},
        {32880, L"Trim object(s) (TRIM)\nTrim"},
        {32881, L"Extend object (EXTEND)\nExtend"},
        {32882, L"Offset object (OFFSET)\nOffset"},
        {32883, L"Explode block to it's parts (EXPLODE)\nExplode"},
        {32889, L"Erase object(s)\nErase"},
        {32890, L"Duplicate object(s)\nDuplicate"},
        {32891, L"Mirror object(s)\nMirror"},
        {32892, L"Create array of objects (ARRAY)\nArray"},
        {32893, L"Divide polygonal area \nArea Split"},
        {32894, L"Draw diameter dimension\nDimension Diameter"},
        {32896, L"Draw angular dimension\nDimension Angular"},
        {32903, L"Join lines/polylines\nJoin Polylines"},
        {32904, L"Navigate in 3D orbit (3DORBIT)\n3D orbit"},
        {32917, L"Show top view (VIEW)\nTop view"},
        {32920, L"Pan workspace (PAN)\nPan"},
        {32921, L"Zoom manualy (ZOOM R)\nZoom Realtime"},
        {32929, L"Set plot scale for active layout\nPlot scale"},
        {32781, L"Make selected object's layer the current\nCurrent layer"},
        {57634, L"Copy the selection and put it on the Clipboard\nCopy"},
        {57635, L"Cut the selection and put it on the Clipboard\nCut"},
        {57637, L"Insert Clipboard contents\nPaste"},
        {57643, L"Undo the last action\nUndo"},
        {57644, L"Redo the previously undone action\nRedo"},
    };
    const auto found = strings.find(id);
    // Not every element has strings: 32780 and 32922, for instance, are in the element table but
    // not here. Such an id gives a result with both parts empty, so callers must be ready for
    // that.
    if (found == strings.end())
        return {};
    // Copied into a wstring for find and substr. This needs a non-null pointer, which holds as
    // long as every row is a string literal.
    const std::wstring text = found->second;
    // Only the first line break separates the parts; a further one would stay in the second part.
    const std::size_t split = text.find(L'\n');
    // "Draw line segment (LINE)\nLine" has its break at 24, giving the 24 characters before it and
    // "Line" from 25 on. Without a break, substr(0, npos) takes the whole text as the first part,
    // and the check keeps the second empty, since npos + 1 would wrap to 0 and repeat the text.
    return {text.substr(0, split), split == std::wstring::npos ? std::wstring() : text.substr(split + 1)};
}
