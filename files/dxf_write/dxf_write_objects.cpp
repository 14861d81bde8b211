// The OBJECTS section: the fixed objects of a new release 2000 drawing with
// their fixed handles, the LAYOUT objects of the file's layouts and the
// image definitions that this save's IMAGE records named.

#include "dxf_carry_objects.h"
#include "dxf_pair_check.h"
#include "dxf_write_entities.h"
#include "dxf_writer.h"

#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// One pair of the template.
struct Pair {
    // The type of the literal picks the constructor and so the form in which the value is written:
    // {40, 0.0} is a real, {90, 0} an integer. Dropping the ".0" from a real in one of the lists
    // below changes its kind without an error.
    enum Kind { Text, Int, Real };
    int32_t code;
    Kind kind;
    const char* text = nullptr;
    int32_t integer = 0;
    double real = 0.0;

    constexpr Pair(int32_t c, const char* t) : code(c), kind(Text), text(t) {}
    constexpr Pair(int32_t c, int i) : code(c), kind(Int), integer(i) {}
    constexpr Pair(int32_t c, double r) : code(c), kind(Real), real(r) {}
};

// Writes the list strictly in its order, which matters because group codes repeat and a reader
// assigns them by position. The pairs borrow their text, so the strings must live until the call
// returns.
void writePairs(DxfPairSink& pairs, std::initializer_list<Pair> list)
{
    for (const Pair& p : list) {
        switch (p.kind) {
        case Pair::Text:
            pairs.text(p.code, p.text);
            break;
        case Pair::Int:
            pairs.integer(p.code, p.integer);
            break;
        case Pair::Real:
            pairs.real(p.code, p.real);
            break;
        }
    }
}

// Returns an owned string, so that callers can store it in a LayoutObject or pass it on as a view
// for the length of a call.
std::string upperHex(uint32_t handle)
{
    return std::string(formatHandleUpper(handle).view());
}

// 0 / type, 5 / handle, the extension dictionary and the reactor when given,
// 330 / owner.
void writeHead(DxfPairSink& pairs, const char* type, std::string_view handle, std::string_view owner,
               std::string_view reactor = {}, std::string_view extensionDictionary = {})
{
    pairs.text(0, type);
    pairs.text(5, handle);
    // An empty handle leaves out the whole 102 group, braces included, so that no empty group
    // appears.
    if (!extensionDictionary.empty()) {
        pairs.text(102, "{ACAD_XDICTIONARY");
        pairs.text(360, extensionDictionary);
        pairs.text(102, "}");
    }
    // The reactor uses code 330 like the owner below; the 102 braces around it are what tell the
    // two apart.
    if (!reactor.empty()) {
        pairs.text(102, "{ACAD_REACTORS");
        pairs.text(330, reactor);
        pairs.text(102, "}");
    }
    pairs.text(330, owner);
}

// The handle is hexadecimal text already and is written as it stands.
struct Entry {
    const char* name;
    const char* handle;
};

// A dictionary that owns its entries.
void writeDictionary(DxfPairSink& pairs, const char* handle, const char* owner, std::initializer_list<Entry> entries,
                     int32_t entryCode = 350)
{
    writeHead(pairs, "DICTIONARY", handle, owner);
    pairs.text(100, "AcDbDictionary");
    // 280 = 1 marks the entries as hard owned; the list dictionaries further down leave this group
    // out.
    pairs.integer(280, 1);
    pairs.integer(281, 1);
    for (const Entry& entry : entries) {
        pairs.text(3, entry.name);
        pairs.text(entryCode, entry.handle);
    }
}

// ---- the layouts of the file

struct LayoutObject {
    std::wstring name;
    // Handles are kept as hexadecimal text, the form writeHead takes; empty means that the layout
    // has none yet.
    std::string handle;
    // The block record that holds the layout's entities, written as the 330 that follows the
    // layout's own groups.
    std::string record;
    // Written as group 71; the model layout is written with 0.
    int32_t tabOrder = 0;
    const char* extensionDictionary = ""; // the template's two layouts only
    const char* roundTripRecord = "";     // the record in that dictionary
    // Stays at its defaults when the layout's entry has no space to take settings from.
    LayoutPlotSettings plot{};
};

// Starts from a template row for the first two layouts and from an empty object for later ones,
// then replaces field by field what the context's entry gives. The result feeds the layout
// dictionary, the LAYOUT objects, their extension dictionaries and their records, so that these
// agree on which layouts exist.
std::vector<LayoutObject> layoutObjects(const DxfWriteContext& context)
{
    // The first two layouts take the template's handles.
    const LayoutObject templateLayouts[2] = {{L"Layout1", "D3", "D2", 1, "207", "208"},
                                             {L"Layout2", "D7", "D6", 2, "209", "20A"}};
    std::vector<LayoutObject> result;
    for (std::size_t i = 0; i < context.layouts.size(); ++i) {
        // A first layout with no name and no handles of its own is still complete as "Layout1", D3
        // and D2; a third one has to bring its handles itself. The extension dictionary stays the
        // template's even when the file's entry replaces the layout's handle.
        LayoutObject object = i < 2 ? templateLayouts[i] : LayoutObject{};
        const DxfLayoutEntry& entry = context.layouts[i];
        if (!entry.layoutName.empty())
            object.name = entry.layoutName;
        if (entry.layoutHandle)
            object.handle = upperHex(entry.layoutHandle);
        if (entry.recordHandle)
            object.record = upperHex(entry.recordHandle);
        // 0 counts as not given: the first two layouts then keep 1 and 2, a later one stays at 0.
        if (entry.tabOrder)
            object.tabOrder = entry.tabOrder;
        if (entry.space)
            object.plot = entry.space->plotSettings;
        // Without both handles the layout could not be listed in the dictionary or tied to its
        // block, so it is dropped here, before anything refers to it.
        if (!object.handle.empty() && !object.record.empty())
            result.push_back(std::move(object));
    }
    return result;
}

// The values go out as the text they were read as, numbers too, so that no digits change through a
// conversion.
void writeKept(DxfPairSink& pairs, const std::vector<CarriedPair>& groups)
{
    for (const CarriedPair& pair : groups)
        pairs.text(pair.code, std::wstring_view(pair.value));
}

// The plot settings a layout was read with (or a new layout's).
void writePlotSettings(DxfPairSink& pairs, const LayoutPlotSettings& plot)
{
    pairs.text(1, std::wstring_view(plot.pageSetupName));
    pairs.text(2, std::wstring_view(plot.plotterName));
    pairs.text(4, std::wstring_view(plot.paperName));
    pairs.text(6, std::wstring_view(plot.plotViewName));
    // The margins run left, bottom, right, top, so 41 is the bottom one and 43 the top.
    pairs.real(40, plot.marginLeft);
    pairs.real(41, plot.marginBottom);
    pairs.real(42, plot.marginRight);
    pairs.real(43, plot.marginTop);
    pairs.real(44, plot.paperWidth);
    pairs.real(45, plot.paperHeight);
    pairs.real(46, plot.originX);
    pairs.real(47, plot.originY);
    pairs.real(48, plot.windowMinX);
    pairs.real(49, plot.windowMinY);
    // The plot window is split over two ranges of codes: its minimum in 48 and 49, its maximum in
    // 140 and 141.
    pairs.real(140, plot.windowMaxX);
    pairs.real(141, plot.windowMaxY);
    pairs.real(142, plot.scaleNumerator);
    pairs.real(143, plot.scaleDenominator);
    pairs.integer(70, plot.flags);
    pairs.integer(72, plot.paperUnits);
    pairs.integer(73, plot.rotation);
    pairs.integer(74, plot.plotType);
    pairs.text(7, std::wstring_view(plot.styleSheet));
    pairs.integer(75, plot.standardScale);
    pairs.real(147, plot.scaleFactor);
    pairs.real(148, plot.imageOriginX);
    pairs.real(149, plot.imageOriginY);
    // Groups without a field of their own come last, while the AcDbPlotSettings part is still
    // open; after the AcDbLayout marker they would count as groups of the layout.
    writeKept(pairs, plot.filePlotGroups);
}

// The plot settings and layout groups from 1 to 76 that all layouts share in
// form; a model layout no file gave settings has fixed ones of its own.
void writeLayoutBody(DxfPairSink& pairs, const LayoutPlotSettings* plot, const std::wstring& name, int32_t tabOrder)
{
    // Codes such as 1, 70 and 73 to 75 get their meaning from the subclass marker before them.
    // Group 1 is the page setup's name here and the layout's name after AcDbLayout, so the two
    // parts must not be mixed.
    pairs.text(100, "AcDbPlotSettings");
    if (plot) {
        writePlotSettings(pairs, *plot);
    } else {
        pairs.text(1, "");
        // These values belong together. 44 and 45 are the 210 by 297 sheet that group 4 names, and
        // 147 is the scale of 142 over 143 as one number: 1.0 / 8.704085 = 0.114889. Whoever
        // changes one has to change the other.
        writePairs(pairs, {{2, "none_device"}, {4, "ISO_A4_(210.00_x_297.00_MM)"}, {6, ""}, {40, 7.5}, {41, 20.0},
                           {42, 7.5},      {43, 20.0},  {44, 210.0}, {45, 297.0}, {46, 11.549999}, {47, -13.65},
                           {48, 0.0},      {49, 0.0},   {140, 0.0},  {141, 0.0},  {142, 1.0},      {143, 8.704085},
                           {70, 11952},    {72, 1},     {73, 0},     {74, 0},     {7, ""},         {75, 0},
                           {147, 0.114889}, {148, 0.0}, {149, 0.0}});
    }
    pairs.text(100, "AcDbLayout");
    pairs.text(1, std::wstring_view(name));
    // Supplies the flags and limits when there are no settings. It is a named local because limits
    // may refer to it until the end of the function.
    const LayoutPlotSettings defaults;
    const LayoutPlotSettings& limits = plot ? *plot : defaults;
    pairs.integer(70, limits.layoutFlags);
    pairs.integer(71, tabOrder);
    pairs.point2(10, limits.limitsMinX, limits.limitsMinY);
    pairs.point2(11, limits.limitsMaxX, limits.limitsMaxY);
    // The file's base point, extents and UCS as read.
    if (!limits.fileLayoutGroups.empty()) {
        // The kept groups take the place of the whole run below, not just of the codes they hold,
        // so that no code is written twice.
        writeKept(pairs, limits.fileLayoutGroups);
        return;
    }
    // Points are spelled out one coordinate at a time: 16, 26, 36 = 1, 0, 0 is the X axis of the
    // UCS and 17, 27, 37 = 0, 1, 0 its Y axis, which together with the zero origin in 13, 23, 33
    // make the world system.
    writePairs(pairs, {{12, 0.0}, {22, 0.0}, {32, 0.0}, {14, 0.0},
                       {24, 0.0}, {34, 0.0}, {15, 0.0}, {25, 0.0}, {35, 0.0}, {146, 0.0}, {13, 0.0}, {23, 0.0},
                       {33, 0.0}, {16, 1.0}, {26, 0.0}, {36, 0.0}, {17, 0.0}, {27, 1.0}, {37, 0.0}, {76, 0}});
}

void writeLayouts(DxfPairSink& pairs, const std::vector<LayoutObject>& layouts,
                  const std::optional<LayoutPlotSettings>& modelPlot, DxfCarriedObjectsWriter* carried)
{
    // Other applications' data of a layout as the file gave it.
    const auto writeExtData = [&](const LayoutPlotSettings& plot) {
        // Short circuit: an empty list or a save that carries nothing writes no data and gives
        // false. The calls below need no answer.
        return !plot.fileExtData.empty() && carried && carried->writeExtData(plot.fileExtData);
    };
    for (const LayoutObject& layout : layouts) {
        // A layout beyond the template's two takes the file's dictionary.
        std::string dictionary = layout.extensionDictionary;
        // The lookup takes the layout's handle in the file and the one it is written under now. A
        // result of 0 means that there is no dictionary; the text then stays empty and writeHead
        // leaves the group out.
        if (dictionary.empty() && carried)
            if (const std::uint32_t fileDictionary =
                    carried->layoutExtensionDictionary(layout.plot.fileHandle, dxfParseHex(layout.handle)))
                dictionary = formatHandleLower(fileDictionary).view();
        // 1A, the layout dictionary, is both owner and reactor. writeLayoutDictionary lists the
        // same handles, and the two have to agree.
        writeHead(pairs, "LAYOUT", layout.handle, "1A", "1A", dictionary);
        writeLayoutBody(pairs, &layout.plot, layout.name, layout.tabOrder);
        // This 330 has to come after the AcDbLayout groups: there it names the block record, while
        // the 330 in the head names the owner.
        pairs.text(330, std::string_view(layout.record));
        writeExtData(layout.plot);
    }
    // The model layout has the fixed handles 22 and, for its extension dictionary, 204.
    // writeExtensionDictionaries writes 204 with 22 as its owner.
    writeHead(pairs, "LAYOUT", "22", "1A", "1A", "204");
    // A null pointer selects the fixed settings in writeLayoutBody.
    writeLayoutBody(pairs, modelPlot ? &*modelPlot : nullptr, L"Model", 0);
    // 1F is the block record of model space, the same handle that owns the draw order dictionary
    // 1CE.
    writePairs(pairs, {{330, "1F"}, {331, "EA"}});
    // A file's model layout keeps its own printer data, none where it had
    // none; the program's own names no printer.
    if (modelPlot && modelPlot->fileHandle != 0)
        writeExtData(*modelPlot);
    else
        writePairs(pairs, {{1001, "ACAD_PSEXT"}, {1000, "None"}, {1000, "None"}, {1000, "Not applicable"},
                           {1000, "The layout will not be plotted unless a new plotter configuration name is "
                                  "selected."},
                           {1070, 0}});
}

void writeLayoutDictionary(DxfPairSink& pairs, const std::vector<LayoutObject>& layouts)
{
    writeHead(pairs, "DICTIONARY", "1A", "C", "C");
    pairs.text(100, "AcDbDictionary");
    pairs.integer(281, 1);
    // Lists what layoutObjects kept, so that an entry has its LAYOUT object and the other way
    // round. The model layout is not in that list and is added by hand below.
    for (const LayoutObject& layout : layouts) {
        pairs.text(3, std::wstring_view(layout.name));
        pairs.text(350, std::string_view(layout.handle));
    }
    pairs.text(3, "Model");
    pairs.text(350, "22");
}

// ---- fixed objects

// The entries the file adds to a dictionary of the template, with their
// objects' new handles.
void writeAddedEntries(DxfPairSink& pairs, const DxfCarriedObjectsWriter* carried, std::uint32_t dictionary,
                       int32_t entryCode = 350)
{
    // Writes bare entries without a head, so they fall into whichever dictionary was written last.
    // The call must therefore follow that dictionary's own groups directly, before the next head.
    if (!carried)
        return;
    const auto added = carried->plan().addedEntries.find(dictionary);
    if (added == carried->plan().addedEntries.end())
        return;
    // The plan holds an index into the carried objects, not a handle; objectHandle turns it into
    // the handle the object gets in this save. The handle it had in the file may belong to
    // something else by now.
    for (const auto& [name, index] : added->second) {
        pairs.text(3, std::wstring_view(name));
        pairs.text(entryCode, formatHandleLower(carried->objectHandle(index)).view());
    }
}

// The dictionaries of the root dictionary that list named objects: the
// template's entries, then those the file adds (with their new handles).
void writeListDictionary(DxfPairSink& pairs, const DxfTemplateDictionary& dictionary,
                         const DxfCarriedObjectsWriter* carried)
{
    // C, the root dictionary, is owner and reactor of these dictionaries.
    writeHead(pairs, "DICTIONARY", upperHex(dictionary.handle), "C", "C");
    pairs.text(100, "AcDbDictionary");
    pairs.integer(281, 1);
    for (const DxfTemplateEntry& entry : dictionary.entries) {
        pairs.text(3, entry.name);
        pairs.text(350, upperHex(entry.handle));
    }
    // The file's entries follow the template's without a new head, so they become part of the same
    // dictionary.
    writeAddedEntries(pairs, carried, dictionary.handle);
}

// Pass only handles that are in the table: an unknown one does not fail but gives the first row,
// ACAD_COLOR. The reference points into a static table and stays valid.
const DxfTemplateDictionary& templateDictionary(std::uint32_t handle)
{
    for (const DxfTemplateDictionary& dictionary : dxfTemplateDictionaries())
        if (dictionary.handle == handle)
            return dictionary;
    return dxfTemplateDictionaries().front();
}

void writeNamedObjectDictionaries(DxfPairSink& pairs, const std::vector<LayoutObject>& layouts,
                                  DxfCarriedObjectsWriter* carried)
{
    // The root dictionary must be the first object of the section. Its owner is 0 because nothing
    // owns it.
    writeHead(pairs, "DICTIONARY", "C", "0");
    pairs.text(100, "AcDbDictionary");
    pairs.integer(281, 1);
    // Lists each row of the table, also those that are not dictionaries: 202 and 203 are XRECORDs
    // written further down. A row added to the table needs code here that writes its object, or
    // the root entry points at nothing.
    for (const DxfTemplateDictionary& dictionary : dxfTemplateDictionaries()) {
        pairs.text(3, dictionary.rootName);
        pairs.text(350, upperHex(dictionary.handle));
    }
    writeAddedEntries(pairs, carried, kDxfRootDictionary);
    // The template has no entries here, so the dictionary consists of a head and flags until the
    // file's entries follow. They use 360, the hard owner code that fits the 280 = 1 which
    // writeDictionary wrote.
    writeDictionary(pairs, "13C", "10", {});
    writeAddedEntries(pairs, carried, dxf_handle::Layer0Dictionary, 360);
    // Model space's extension dictionary lists its draw order.
    writeHead(pairs, "DICTIONARY", "1CE", "1F");
    pairs.text(100, "AcDbDictionary");
    pairs.integer(280, 1);
    pairs.integer(281, 1);
    // 0 stands both for a save that carries nothing and for a drawing without a draw order table;
    // the entry is left out in either case.
    if (const std::uint32_t sortTable = carried ? carried->modelSortTable() : 0) {
        pairs.text(3, "ACAD_SORTENTS");
        pairs.text(360, formatHandleLower(sortTable).view());
    }
    writeAddedEntries(pairs, carried, dxf_handle::ModelSpaceDictionary, 360);
    writeListDictionary(pairs, templateDictionary(0x6B), carried);
    writeListDictionary(pairs, templateDictionary(0xD), carried);
    // The layout dictionary has its own writer because its entries come from this save's layouts;
    // the table knows just "Model".
    writeLayoutDictionary(pairs, layouts);
    writeListDictionary(pairs, templateDictionary(0x6A), carried);
    writeListDictionary(pairs, templateDictionary(0x12D), carried);
    writeListDictionary(pairs, templateDictionary(0x17), carried);
    // The file's page setups and plot style names join the template's.
    writeListDictionary(pairs, templateDictionary(kDxfPlotSettingsDictionary), carried);

    writeHead(pairs, "ACDBDICTIONARYWDFLT", "E", "C", "C");
    writePairs(pairs, {{100, "AcDbDictionary"}, {281, 1}, {3, "Normal"}, {350, "F"}});
    // The object has two subclasses, and entries belong to the first. The file's entries must go
    // in before the AcDbDictionaryWithDefault marker, after which the default is expected.
    writeAddedEntries(pairs, carried, kDxfPlotStyleDictionary);
    // The file's default, else "Normal".
    pairs.text(100, "AcDbDictionaryWithDefault");
    // Without a default from the file the handle is F, the placeholder that the entry "Normal"
    // above names and that writeStyles writes.
    if (const std::uint32_t fileDefault = carried ? carried->plotStyleDefault() : 0)
        pairs.text(340, formatHandleLower(fileDefault).view());
    else
        pairs.text(340, "F");

    writeListDictionary(pairs, templateDictionary(0x10C), carried);
    writeListDictionary(pairs, templateDictionary(0x7E), carried);
    writeListDictionary(pairs, templateDictionary(0xEF), carried);

    // The file's recompose data and drawing properties, else the template's.
    if (!carried || !carried->writeInPlaceOf(pairs, 0x202)) {
        // Reached when the file has no object to stand under 202; otherwise writeInPlaceOf has
        // written it with that handle, and a second object would use the handle twice.
        writeHead(pairs, "XRECORD", "202", "C", "C");
        writePairs(pairs, {{100, "AcDbXrecord"}, {280, 1}, {90, 1}, {330, "7F"}});
    }

    writeListDictionary(pairs, templateDictionary(kDxfVariableDictionary), carried);

    // The early return is possible because 203 is the last object here; anything added after it
    // would be skipped whenever the file brings its own.
    if (carried && carried->writeInPlaceOf(pairs, 0x203))
        return;
    writeHead(pairs, "XRECORD", "203", "C", "C");
    writePairs(pairs, {{100, "AcDbXrecord"}, {280, 1}, {1, "DWGPROPS COOKIE"}, {2, ""}, {3, ""}, {4, ""}, {6, ""},
                       {7, ""}, {8, "INSTALIRANI KORISNIK"}, {9, ""}, {300, "="}, {301, "="}, {302, "="},
                       {303, "="}, {304, "="}, {305, "="}, {306, "="}, {307, "="}, {308, "="}, {309, "="},
                       {40, 0.000704}, {41, 2456415.913094}, {42, 2456415.913797}, {1, ""}, {90, 0}});
}

// The template's styles and materials the file's records of their names
// were written in place of: the template's extension dictionaries of them
// give way to the file's, or to none; their data would contradict the
// file's values.
using ReplacedStyles = std::set<std::uint32_t>;

// A style or material of the template: after the template's head (handle,
// reactor, owner) the file's record of its name with the file's extension
// dictionary when the file gave one, else the template's body with its
// own dictionary.
void writeStyleObject(DxfPairSink& pairs, DxfCarriedObjectsWriter* carried, ReplacedStyles& replaced,
                      std::uint32_t handle, std::string_view templateDictionary,
                      const std::function<void(std::string_view)>& head, const std::function<void()>& body)
{
    // The same head callback serves both outcomes, so the file's record gets the handle, reactor
    // and owner that the rest of the section refers to. The handle is noted because
    // writeExtensionDictionaries and writeRoundTripRecords decide by it, so this function has to
    // run before both.
    if (carried && carried->writeInPlaceOf(pairs, handle, head)) {
        replaced.insert(handle);
        return;
    }
    // Nothing was written at this point, so the template's object starts from its head here.
    head(templateDictionary);
    body();
}

// Handles are text for writing; dxfParseHex turns them into numbers where they serve as keys, so
// "ED" is looked up as 0xED. The same rows feed dxfTemplateExtensionDictionaries, which keeps
// object, dictionary and record in step.
struct Material {
    const char* handle;
    const char* name;
    const char* extensionDictionary;
    const char* roundTrip; // the XRECORD of the extension dictionary
};
constexpr Material materials[] = {
    {"ED", "ByBlock", "20D", "20E"}, {"EC", "ByLayer", "20B", "20C"}, {"EE", "Global", "173", "20F"}};

void writeMaterials(DxfPairSink& pairs, DxfCarriedObjectsWriter* carried, ReplacedStyles& replaced)
{
    for (const Material& m : materials)
        writeStyleObject(
            pairs, carried, replaced, dxfParseHex(m.handle), m.extensionDictionary,
            [&](std::string_view dictionary) { writeHead(pairs, "MATERIAL", m.handle, "6A", "6A", dictionary); },
            [&] {
                // The name is written again here although dictionary 6A lists it too; the two must
                // match.
                writePairs(pairs, {{100, "AcDbMaterial"}, {1, m.name}});
                // ByBlock and ByLayer end after their name. The string_view makes this a
                // comparison of text, where two plain pointers would compare addresses.
                if (m.name != std::string_view("Global"))
                    return;
                // A 4 by 4 matrix that scales x and y by 0.0008 and leaves z alone. It goes out
                // once for each of the four codes, one pair per element: sixteen times 43, then
                // sixteen times 49 and so on, 64 pairs altogether.
                constexpr double matrix[16] = {0.0008, 0, 0, 0, 0, 0.0008, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                for (const int32_t code : {43, 49, 142, 144})
                    for (const double value : matrix)
                        pairs.real(code, value);
                // 1001 opens the extended data, which has to come after the object's own groups.
                writePairs(pairs,
                           {{1001, "ACAD"}, {1070, -1}, {1070, 3}, {1070, 0}, {1000, ""}, {1071, 0}, {1070, 0}});
            });
}

// Both multileader styles share this body; annotative changes 141 and 296 and nothing else.
void writeMLeaderStyleBody(DxfPairSink& pairs, bool annotative)
{
    writePairs(pairs, {{100, "AcDbMLeaderStyle"}, {170, 2}, {171, 1}, {172, 0}, {90, 2}, {40, 0.0}, {41, 0.0},
                       {173, 1}, {91, -1056964608}, {340, "14"}, {92, -2}, {290, 1}, {42, 2.0}, {291, 1},
                       {43, 8.0}, {3, "Standard"}, {44, 4.0}, {300, ""}, {342, "11"}, {174, 1}, {178, 1},
                       {175, 1}, {176, 0}, {93, -1056964608}, {45, 4.0}, {292, 0}, {297, 0}, {46, 4.0},
                       {94, -1056964608}, {47, 1.0}, {49, 1.0}, {140, 1.0}, {293, 1}});
    pairs.real(141, annotative ? 1.0 : 0.0);
    writePairs(pairs, {{294, 1}, {177, 0}, {142, 1.0}, {295, 0}});
    pairs.integer(296, annotative ? 1 : 0);
    // The extended data starts with 1001 and closes the object; new groups of the style belong
    // before it.
    writePairs(pairs, {{143, 3.75}, {1001, "ACAD_MLEADERVER"}, {1070, 2}});
}

void writeStyles(DxfPairSink& pairs, DxfCarriedObjectsWriter* carried, ReplacedStyles& replaced)
{
    // 13B is the entry "Annotative" and 12E the entry "Standard" of dictionary 12D. The empty
    // braces mean that the template gives these styles no extension dictionary, so their head has
    // none unless the file's style brings one.
    for (const auto& [handle, annotative] : {std::pair{"13B", true}, std::pair{"12E", false}})
        writeStyleObject(
            pairs, carried, replaced, dxfParseHex(handle), {},
            [&](std::string_view dictionary) { writeHead(pairs, "MLEADERSTYLE", handle, "12D", "12D", dictionary); },
            [&] { writeMLeaderStyleBody(pairs, annotative); });

    writeStyleObject(
        pairs, carried, replaced, 0x18, {},
        [&](std::string_view dictionary) { writeHead(pairs, "MLINESTYLE", "18", "17", "17", dictionary); },
        [&] {
            // 71 = 2 announces two elements, and each is a run of offset 49, colour 62 and
            // linetype 6: one at 0.5, one at -0.5. The count and the runs have to be changed
            // together.
            writePairs(pairs, {{100, "AcDbMlineStyle"}, {2, "STANDARD"}, {70, 0}, {3, ""}, {62, 256}, {51, 90.0},
                               {52, 90.0}, {71, 2}, {49, 0.5}, {62, 256}, {6, "BYLAYER"}, {49, -0.5}, {62, 256},
                               {6, "BYLAYER"}});
        });

    // The "Normal" entry and the default of the plot style dictionary E point at this object. It
    // has no groups beyond its head.
    writeHead(pairs, "ACDBPLACEHOLDER", "F", "E", "E");
}

void writeScales(DxfPairSink& pairs, DxfCarriedObjectsWriter* carried)
{
    // Marks the first row of the table, "1:1", which alone gets 290 = 1.
    bool first = true;
    for (const DxfTemplateScale& scale : dxfTemplateScales()) {
        // A scale of the file of this name and other units takes its place.
        if (!carried || !carried->writeInPlaceOf(pairs, scale.handle)) {
            // The ratio is kept as two numbers: "1:50" gives 140 = 1 and 141 = 50, "2:1" gives 140
            // = 2 and 141 = 1.
            writeHead(pairs, "SCALE", upperHex(scale.handle), "10C", "10C");
            writePairs(pairs, {{100, "AcDbScale"}, {70, 0}, {300, scale.name}, {140, scale.paperUnits},
                               {141, scale.drawingUnits}});
            pairs.integer(290, first ? 1 : 0);
        }
        // Cleared outside the condition, so that the second scale does not get 290 = 1 when the
        // file's scale has taken the place of the first.
        first = false;
    }
}

void writeTableStyleBody(DxfPairSink& pairs)
{
    writePairs(pairs, {{100, "AcDbTableStyle"}, {3, "Standard"}, {70, 0}, {71, 0}, {40, 1.5}, {41, 1.5}, {280, 0},
                       {281, 0}});
    struct Cell {
        double height;
        int32_t alignment;
    };
    // The rows are data, title and header in that order, as a comparison with writeCellStyle
    // shows: there the title has 6.0 and 5, the header 4.5 and 5, the data 4.5 and 2. The cell
    // style map puts the title first, so an index cannot be carried over from one to the other.
    static constexpr Cell cells[] = {{4.5, 2}, {6.0, 5}, {4.5, 5}};
    for (int c = 0; c < 3; ++c) {
        pairs.text(7, "Standard");
        pairs.real(140, cells[c].height);
        pairs.integer(170, cells[c].alignment);
        writePairs(pairs, {{62, 0}, {63, 7}, {283, 0}});
        // The six borders take consecutive codes in three ranges: k = 0 writes 274, 284 and 64, k
        // = 5 writes 279, 289 and 69.
        for (int k = 0; k < 6; ++k) {
            pairs.integer(274 + k, -2);
            pairs.integer(284 + k, 1);
            pairs.integer(64 + k, 0);
            if (c == 2 && k == 0)
                pairs.integer(69, 0);
        }
    }
}

// Rows are filled by position, so a new field must go into the same place in every row. The
// handles tie a row to the entry of its name in ACAD_VISUALSTYLE, "3D Hidden" for example to 0xF7.
struct VisualStyle {
    const char* handle;
    const char* extensionDictionary;
    const char* roundTrip; // the XRECORD of the extension dictionary
    const char* name;
    // A field named g and a number holds the value of that group code. The fields stand in the
    // order in which writeVisualStyleBody writes them; groups with the same value in all styles
    // are literals there.
    int32_t g70, g71, g72, g73, g90;
    double g41;
    int32_t g63, g74, g91, g75, g175;
    double g42;
    int32_t g92, g66, g79, g93;
    double g44;
    int32_t g291;
    // 0 for EdgeColorOff, JitterOff and OverhangOff, 1 for the other styles.
    int32_t roundTripValue; // 70 of its RTVSPropertyOp pairs
};

// The row order is the order of the objects, and dxfTemplateExtensionDictionaries and
// writeRoundTripRecords go through the same rows. The second and third columns must be handles
// that nothing else in the section uses.
constexpr VisualStyle visualStyles[] = {
    {"F5", "21A", "21B", "2dWireframe", 4, 0, 2, 1, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 0, 257, 5, 1, 0.0, 0, 1},
    {"F7", "21E", "21F", "3D Hidden", 6, 1, 2, 2, 0, -30.0, 7, 2, 2, 2, 1, 40.0, 0, 257, 3, 1, 0.0, 0, 1},
    {"F6", "21C", "21D", "3dWireframe", 5, 0, 2, 1, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 0, 257, 5, 1, 0.0, 0, 1},
    {"F4", "218", "219", "Basic", 7, 1, 0, 1, 0, -30.0, 7, 0, 4, 1, 1, 1.0, 8, 7, 5, 1, 0.0, 1, 1},
    {"FB", "226", "227", "Brighten", 12, 2, 2, 1, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 8, 7, 5, 1, 50.0, 1, 1},
    {"FF", "22E", "22F", "ColorChange", 16, 2, 2, 3, 0, -30.0, 8, 1, 4, 1, 1, 1.0, 8, 8, 5, 1, 0.0, 1, 1},
    {"F8", "220", "221", "Conceptual", 9, 3, 2, 1, 0, -30.0, 7, 2, 2, 1, 1, 40.0, 8, 7, 3, 1, 0.0, 0, 1},
    {"FA", "224", "225", "Dim", 11, 2, 2, 1, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 8, 7, 5, 1, -50.0, 1, 1},
    {"1E6", "234", "235", "EdgeColorOff", 22, 2, 2, 0, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 8, 7, 5, 1, 0.0, 1, 0},
    {"FE", "22C", "22D", "Facepattern", 15, 2, 2, 1, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 8, 7, 5, 1, 0.0, 1, 1},
    {"F0", "210", "211", "Flat", 0, 2, 1, 1, 2, 30.0, 7, 0, 4, 1, 1, 1.0, 8, 7, 5, 1, 0.0, 1, 1},
    {"F1", "212", "213", "FlatWithEdges", 1, 2, 1, 1, 2, 30.0, 7, 1, 4, 1, 1, 1.0, 0, 257, 5, 1, 0.0, 1, 1},
    {"F2", "214", "215", "Gouraud", 2, 2, 2, 1, 2, 30.0, 7, 0, 4, 1, 1, 1.0, 0, 7, 5, 1, 0.0, 1, 1},
    {"F3", "216", "217", "GouraudWithEdges", 3, 2, 2, 1, 2, 30.0, 7, 1, 4, 1, 1, 1.0, 0, 257, 5, 1, 0.0, 1, 1},
    {"1E4", "230", "231", "JitterOff", 20, 2, 2, 0, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 10, 7, 5, 1, 0.0, 1, 0},
    {"FD", "22A", "22B", "Linepattern", 14, 2, 2, 1, 0, -30.0, 7, 1, 4, 7, 7, 1.0, 8, 7, 5, 1, 0.0, 1, 1},
    {"1E5", "232", "233", "OverhangOff", 21, 2, 2, 0, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 9, 7, 5, 1, 0.0, 1, 0},
    {"F9", "222", "223", "Realistic", 8, 2, 2, 1, 0, -30.0, 7, 1, 0, 1, 1, 1.0, 8, 8, 5, 13, 0.0, 0, 1},
    {"FC", "228", "229", "Thicken", 13, 2, 2, 1, 0, -30.0, 7, 1, 4, 1, 1, 1.0, 12, 7, 5, 1, 0.0, 1, 1},
};

// Varying and fixed groups alternate, so a fixed value that has to differ between styles needs a
// new field at the matching place in the struct and in the table.
void writeVisualStyleBody(DxfPairSink& pairs, const VisualStyle& v)
{
    pairs.text(100, "AcDbVisualStyle");
    pairs.text(2, v.name);
    pairs.integer(70, v.g70);
    pairs.integer(71, v.g71);
    pairs.integer(72, v.g72);
    pairs.integer(73, v.g73);
    pairs.integer(90, v.g90);
    pairs.real(40, -0.6);
    pairs.real(41, v.g41);
    pairs.integer(62, 5);
    pairs.integer(63, v.g63);
    pairs.integer(74, v.g74);
    pairs.integer(91, v.g91);
    pairs.integer(64, 7);
    pairs.integer(65, 257);
    pairs.integer(75, v.g75);
    pairs.integer(175, v.g175);
    pairs.real(42, v.g42);
    pairs.integer(92, v.g92);
    pairs.integer(66, v.g66);
    writePairs(pairs, {{43, 1.0}, {76, 1}, {77, 6}, {78, 2}, {67, 7}});
    pairs.integer(79, v.g79);
    writePairs(pairs, {{170, 0}, {171, 0}, {290, 0}, {174, 0}});
    pairs.integer(93, v.g93);
    pairs.real(44, v.g44);
    pairs.integer(173, 0);
    pairs.integer(291, v.g291);
    // 1001 starts the extended data, so these pairs stay at the end.
    writePairs(pairs, {{45, 0.0}, {1001, "ACAD"}, {1000, "AcDbSavedByObjectVersion"}, {1070, 0}});
}

void writeVisualStyles(DxfPairSink& pairs, DxfCarriedObjectsWriter* carried, ReplacedStyles& replaced)
{
    for (const VisualStyle& v : visualStyles)
        writeStyleObject(
            pairs, carried, replaced, dxfParseHex(v.handle), v.extensionDictionary,
            [&](std::string_view dictionary) { writeHead(pairs, "VISUALSTYLE", v.handle, "EF", "EF", dictionary); },
            [&] { writeVisualStyleBody(pairs, v); });
}

void writeDrawingVariables(DxfPairSink& pairs, const DxfCarriedObjectsWriter* carried)
{
    struct Variable {
        const char* handle;
        const char* value;
    };
    // Runs in parallel with names below: the same index gives a variable's handle and its name, so
    // 146 is CANNOSCALE and 200 is XCLIPFRAME. Both lists have 14 entries, and the loop takes its
    // length from this one. The handles must also match the entries of AcDbVariableDictionary.
    static constexpr Variable variables[] = {
        {"146", "1:1"},       {"145", "STANDARD"}, {"84", "STANDARD"}, {"5F", "2"},  {"63", "1"},
        {"1FD", "0"},         {"1AE", "0"},        {"1AF", "0"},       {"1FB", "2"}, {"1FA", "1"},
        {"1FF", "80.000000"}, {"1FE", "5.000000"}, {"1FC", "127"},     {"200", "2"},
    };
    static constexpr const char* names[] = {"CANNOSCALE", "CMLEADERSTYLE", "CTABLESTYLE", "DIMASSOC",
                                            "HIDETEXT",   "INDEXCTL",      "LAYEREVAL",   "LAYERNOTIFY",
                                            "LIGHTINGUNITS", "MSLTSCALE", "PSOLHEIGHT", "PSOLWIDTH",
                                            "SORTENTS",   "XCLIPFRAME"};
    for (std::size_t i = 0; i < std::size(variables); ++i) {
        const Variable& variable = variables[i];
        writeHead(pairs, "DICTIONARYVAR", variable.handle, "5E", "5E");
        writePairs(pairs, {{100, "DictionaryVariables"}, {280, 0}});
        // A variable the file gave keeps its value.
        const std::wstring name(names[i], names[i] + std::char_traits<char>::length(names[i]));
        // The default iterator is there to give both branches one type. It is not compared with
        // end(), because the condition below tests carried first.
        const auto read = carried ? carried->plan().variables.find(name) : std::map<std::wstring, std::wstring>::const_iterator();
        if (carried && read != carried->plan().variables.end())
            pairs.text(1, std::wstring_view(read->second));
        else
            pairs.text(1, variable.value);
    }
}

void writeExtensionDictionaries(DxfPairSink& pairs, const std::vector<LayoutObject>& layouts,
                                const DxfCarriedObjectsWriter* carried, const ReplacedStyles& replaced)
{
    // A dictionary with a single hard owned entry, the XRECORD that writeRoundTripRecords later
    // writes under the same handle with this dictionary as its owner.
    const auto roundTrip = [&](const char* handle, std::string_view owner, const char* record) {
        writeHead(pairs, "DICTIONARY", handle, owner);
        pairs.text(100, "AcDbDictionary");
        writePairs(pairs, {{280, 1}, {281, 1}, {3, "ACAD_XREC_ROUNDTRIP"}, {360, record}});
    };
    // A layout's dictionary lists the entries of the file's beside its own.
    for (const LayoutObject& layout : layouts)
        if (*layout.extensionDictionary) {
            // Layouts after the second have an empty string here and are skipped; writeLayouts
            // names the file's own dictionary for them. The owner is the layout's current handle,
            // which may be the file's, while the dictionary keeps the template's handle.
            roundTrip(layout.extensionDictionary, layout.handle, layout.roundTripRecord);
            writeAddedEntries(pairs, carried, dxfParseHex(layout.extensionDictionary), 360);
        }
    // The model layout is not in the list, so its dictionary is written by hand with the handles
    // that its head used.
    roundTrip("204", "22", "205");
    writeAddedEntries(pairs, carried, kDxfModelLayoutDictionary, 360);
    // A style of the file's takes its own dictionary under the template's
    // handle, with its entries; none where the file gave it none.
    for (const DxfTemplateExtensionDictionary& d : dxfTemplateExtensionDictionaries()) {
        // A handle gets into replaced only when carried was set, so the uses of carried below need
        // no test of their own as long as they stay behind fromFile.
        const bool fromFile = replaced.count(d.record) != 0;
        if (fromFile && !carried->plan().replacementDictionaries.count(d.record))
            continue;
        writeHead(pairs, "DICTIONARY", upperHex(d.handle), upperHex(d.record));
        pairs.text(100, "AcDbDictionary");
        writePairs(pairs, {{280, 1}, {281, 1}});
        // A style of the template lists its entries unchanged. For a style of the file a template
        // entry remains just where the file has an object for its handle: if a file's Global
        // material brings a replacement for 0x174 alone, dictionary 173 lists DIFFUSETILE and then
        // the entries the file adds.
        for (const DxfTemplateEntry& e : d.entries)
            if (!fromFile || carried->plan().replacements.count(e.handle)) {
                pairs.text(3, e.name);
                pairs.text(360, upperHex(e.handle));
            }
        if (fromFile)
            writeAddedEntries(pairs, carried, d.handle, 360);
    }
}

void writeCellStyle(DxfPairSink& pairs, const char* name, int index)
{
    // Index 0 is the title, 1 the header and 2 the data. The three styles differ in 92, 94, 144
    // and the numbers and name at the end.
    const bool title = index == 0;
    writePairs(pairs, {{300, "CELLSTYLE"}, {1, "TABLEFORMAT_BEGIN"}, {90, 5}, {170, 1}, {91, 0}});
    pairs.integer(92, title ? 32768 : 0);
    // The BEGIN and END texts nest, and codes such as 90 to 93 mean something else on each level,
    // so a pair moved across one of these texts changes its meaning.
    writePairs(pairs, {{62, 257}, {93, 1}, {300, "CONTENTFORMAT"}, {1, "CONTENTFORMAT_BEGIN"}, {90, 0}, {91, 0},
                       {92, 512}, {93, 0}, {300, ""}, {40, 0.0}, {140, 1.0}});
    pairs.integer(94, index < 2 ? 5 : 2);
    writePairs(pairs, {{62, 0}, {340, "11"}});
    pairs.real(144, title ? 6.0 : 4.5);
    writePairs(pairs, {{309, "CONTENTFORMAT_END"}, {171, 1}, {301, "MARGIN"}, {1, "CELLMARGIN_BEGIN"}, {40, 1.5},
                       {40, 1.5}, {40, 1.5}, {40, 1.5}, {40, 4.5}, {40, 4.5}, {309, "CELLMARGIN_END"}, {94, 6}});
    // The edges are numbered as bits, 1 to 32. The 94 = 6 just written announces how many blocks
    // follow, so the list must keep six members or that count must change with it.
    for (const int32_t edge : {1, 2, 4, 8, 16, 32}) {
        pairs.integer(95, edge);
        writePairs(pairs, {{302, "GRIDFORMAT"}, {1, "GRIDFORMAT_BEGIN"}, {90, 0}, {91, 1}, {62, 0}, {92, -2},
                           {340, "14"}, {93, 0}, {40, 1.125}, {309, "GRIDFORMAT_END"}});
    }
    writePairs(pairs, {{309, "TABLEFORMAT_END"}, {1, "CELLSTYLE_BEGIN"}});
    // For "_DATA", index 2, this gives 90 = 3 and 91 = 2; the title gets 1 and 1, the header 2 and
    // 1.
    pairs.integer(90, index + 1);
    pairs.integer(91, index < 2 ? 1 : 2);
    pairs.text(300, name);
    pairs.text(309, "CELLSTYLE_END");
}

void writeRoundTripRecords(DxfPairSink& pairs, const std::vector<LayoutObject>& layouts,
                           DxfCarriedObjectsWriter* carried, const ReplacedStyles& replaced)
{
    // An object of a template style's dictionary: the template's, or the
    // file's entry of its name in its place where the style is the file's
    // (nothing where the file's dictionary lacks it).
    const auto write = [&](const char* record, const char* handle, const std::function<void()>& own) {
        // A handle in replaced implies that carried is set. The answer of writeInPlaceOf is
        // dropped on purpose: when it writes nothing, the dictionary does not list the entry
        // either.
        if (replaced.count(dxfParseHex(record)))
            carried->writeInPlaceOf(pairs, dxfParseHex(handle));
        else
            own();
    };
    // The dictionary that lists the record is both its owner and its reactor.
    const auto shadePlot = [&](const char* handle, const char* owner) {
        writeHead(pairs, "XRECORD", handle, owner, owner);
        writePairs(pairs, {{100, "AcDbXrecord"}, {280, 1}, {102, "SHADEPLOT"}, {70, 0}, {102, "SHADEPLOTRESLEVEL"},
                           {70, 2}, {102, "SHADEPLOTCUSTOMDPI"}, {70, 300}});
    };
    // The same test as in writeExtensionDictionaries, so that a record is written exactly for
    // those layouts whose dictionary lists one.
    for (const LayoutObject& layout : layouts)
        if (*layout.extensionDictionary)
            shadePlot(layout.roundTripRecord, layout.extensionDictionary);
    shadePlot("205", "204");
    // Whether the template's record is written depends on the material's handle, not on the
    // record's: once the file's material has replaced it, the template's record would describe
    // values that are gone.
    for (const Material& m : materials)
        write(m.handle, m.roundTrip, [&] {
            writeHead(pairs, "XRECORD", m.roundTrip, m.extensionDictionary, m.extensionDictionary);
            writePairs(pairs, {{100, "AcDbXrecord"}, {280, 1}, {102, "MATERIAL"}, {148, 0.0}, {149, 0.0},
                               {149, 0.0}, {93, 0}, {94, 63}, {282, 0}, {72, 1}, {77, 1}, {171, 1}, {175, 1},
                               {179, 1}, {273, 0}});
        });
    // The four tile records that dictionary 173 of the Global material EE lists beside 20F, in the
    // order of their entries there.
    for (const char* handle : {"175", "174", "176", "177"})
        write("EE", handle, [&] {
            writeHead(pairs, "XRECORD", handle, "173", "173");
            writePairs(pairs, {{100, "AcDbXrecord"}, {280, 1}, {270, 1}, {271, 1}});
        });

    // 201 and 206 are the two entries of dictionary 162, which belongs to the table style 7F that
    // writeDxfObjects writes.
    write("7F", "201", [&] {
        writeHead(pairs, "CELLSTYLEMAP", "201", "162", "162");
        // 90 = 3 counts the cell styles that the three calls below write.
        writePairs(pairs, {{100, "AcDbCellStyleMap"}, {90, 3}});
        writeCellStyle(pairs, "_TITLE", 0);
        writeCellStyle(pairs, "_HEADER", 1);
        writeCellStyle(pairs, "_DATA", 2);
    });
    write("7F", "206", [&] {
        writeHead(pairs, "XRECORD", "206", "162", "162");
        writePairs(pairs, {{100, "AcDbXrecord"}, {280, 1}, {102, "ACAD_ROUNDTRIP_PRE2007_TABLESTYLE"}, {90, 512},
                           {91, 0}, {1, ""}, {92, 512}, {93, 0}, {2, ""}, {94, 512}, {95, 0}, {3, ""}});
    });

    for (const VisualStyle& v : visualStyles)
        write(v.handle, v.roundTrip, [&] {
            writeHead(pairs, "XRECORD", v.roundTrip, v.extensionDictionary, v.extensionDictionary);
            writePairs(pairs, {{100, "AcDbXrecord"}, {280, 1}});
            // Writes 28 pairs of a name and a value, RTVSPropertyOp0 to RTVSPropertyOp27, with one
            // value for the whole style.
            for (int n = 0; n < 28; ++n) {
                pairs.text(102, "RTVSPropertyOp" + std::to_string(n));
                pairs.integer(70, v.roundTripValue);
            }
        });
}

// An IMAGEDEF value as the file gave it, where it did and can be written.
const CarriedPair* readImageValue(const std::vector<CarriedPair>* read, int32_t code)
{
    // The first pair with the code decides. If its text cannot be written for that code, the
    // answer is null and the computed value is used, even when a later pair has the same code.
    if (read)
        for (const CarriedPair& pair : *read)
            if (pair.code == code)
                return dxfPairWritable(code, pair.value) ? &pair : nullptr;
    return nullptr;
}

void writeImageDefinitions(DxfPairSink& pairs, const DxfWriteContext& context, const DxfCarriedObjectsWriter* carried)
{
    // Without the table of definitions there is nothing to resolve the saved keys with, so no
    // IMAGEDEF is written.
    if (!context.imageDefs)
        return;
    const auto& readDefs = context.drawing.carried.fileObjects.imageDefs;
    for (const DxfSavedImageDef& saved : context.savedImageDefs) {
        const RasterImageDef& def = context.imageDefs->at(saved.fileKey);
        // A file handle of 0 marks a definition that the file did not have. It skips the lookup,
        // and the values below are then the computed ones.
        const auto found = saved.fileHandle ? readDefs.find(saved.fileHandle) : readDefs.end();
        const std::vector<CarriedPair>* read = found != readDefs.end() ? &found->second : nullptr;
        // Prefers the file's text for a code; otherwise the type of the second argument selects
        // the form, whole number, real or text. The argument's type therefore matters as much as
        // its value.
        const auto value = [&](int32_t code, auto made) {
            if (const CarriedPair* kept = readImageValue(read, code))
                pairs.text(code, std::wstring_view(kept->value));
            else if constexpr (std::is_integral_v<decltype(made)>)
                pairs.integer(code, made);
            else if constexpr (std::is_floating_point_v<decltype(made)>)
                pairs.real(code, made);
            else
                pairs.text(code, std::wstring_view(made));
        };
        pairs.text(0, "IMAGEDEF");
        pairs.handleLower(5, saved.handle);
        // Listed by name in the file's image dictionary, which owns it; each
        // image's reactor reacts to it.
        const std::uint32_t owner = carried ? carried->imageDictionaryOf(saved.fileHandle, saved.fileKey) : 0;
        // The group is opened even when there is neither an owner nor a reactor, and then holds no
        // handles.
        pairs.text(102, "{ACAD_REACTORS");
        if (owner)
            pairs.handleLower(330, owner);
        // These are the handles of the IMAGEDEF_REACTOR objects written below, not of the images.
        for (const auto& [reactor, image] : saved.reactors)
            pairs.handleLower(330, reactor);
        pairs.text(102, "}");
        if (owner)
            pairs.handleLower(330, owner);
        pairs.text(100, "AcDbRasterImageDef");
        value(90, 0);
        value(1, def.path);
        // The cast sends the size through the branch for reals; a whole number would be written in
        // the integer form.
        value(10, static_cast<double>(def.width));
        value(20, static_cast<double>(def.height));
        // One pixel is a point: 25.4 / 72 millimetres.
        value(11, 0.352778);
        value(21, 0.352778);
        value(280, 1);
        value(281, 5);
        // Each reactor comes right after its definition, under the handle that the list above
        // announced. The image's handle stands in it twice: in the head as the owner, and after
        // the marker as the object the reactor serves.
        for (const auto& [reactor, image] : saved.reactors) {
            pairs.text(0, "IMAGEDEF_REACTOR");
            pairs.handleLower(5, reactor);
            pairs.handleLower(330, image);
            pairs.text(100, "AcDbRasterImageDefReactor");
            pairs.integer(90, 2);
            pairs.handleLower(330, image);
        }
    }
}

// The dictionary lists scales under their keys, "A0" and so on, while the name "1:1" goes into the
// SCALE object itself. Building the entries from the table keeps the handles of both the same.
std::vector<DxfTemplateEntry> scaleEntries()
{
    std::vector<DxfTemplateEntry> entries;
    for (const DxfTemplateScale& scale : dxfTemplateScales())
        entries.push_back({scale.key, scale.handle});
    return entries;
}

} // namespace

// Built on the first call and kept, so references to the rows stay valid. The order of the rows
// counts: writeScales treats the first as the unit scale, and the scale dictionary lists them in
// this order.
const std::vector<DxfTemplateScale>& dxfTemplateScales()
{
    static const std::vector<DxfTemplateScale> scales = {
        {"A0", 0x10D, "1:1", 1.0, 1.0},     {"A1", 0x1BE, "1:2", 1.0, 2.0},    {"A2", 0x1BF, "1:4", 1.0, 4.0},
        {"A3", 0x1C0, "1:5", 1.0, 5.0},     {"A4", 0x1C1, "1:8", 1.0, 8.0},    {"A5", 0x1C2, "1:10", 1.0, 10.0},
        {"A6", 0x1C3, "1:16", 1.0, 16.0},   {"A7", 0x1C4, "1:20", 1.0, 20.0},  {"A8", 0x1C5, "1:30", 1.0, 30.0},
        {"A9", 0x1C6, "1:40", 1.0, 40.0},   {"B0", 0x1C7, "1:50", 1.0, 50.0},  {"B1", 0x1C8, "1:100", 1.0, 100.0},
        {"B2", 0x1C9, "2:1", 2.0, 1.0},     {"B3", 0x1CA, "4:1", 4.0, 1.0},    {"B4", 0x1CB, "8:1", 8.0, 1.0},
        {"B5", 0x1CC, "10:1", 10.0, 1.0},   {"B6", 0x1CD, "100:1", 100.0, 1.0},
    };
    return scales;
}

// One table for the root dictionary, the list dictionaries and the lookups by handle, so a handle
// here must equal the one under which the object is written above. The third value is true in the
// rows whose dictionary takes entries of the file, and false for the layout dictionary and the two
// XRECORDs, where no entries are added.
const std::vector<DxfTemplateDictionary>& dxfTemplateDictionaries()
{
    static const std::vector<DxfTemplateDictionary> dictionaries = {
        {"ACAD_COLOR", 0x6B, true, {}, ""},
        {"ACAD_GROUP", 0xD, true, {}, ""},
        {"ACAD_LAYOUT", 0x1A, false, {{"Model", 0x22}}, ""},
        {"ACAD_MATERIAL", 0x6A, true, {{"ByBlock", 0xED}, {"ByLayer", 0xEC}, {"Global", 0xEE}}, "MATERIAL"},
        {"ACAD_MLEADERSTYLE", 0x12D, true, {{"Annotative", 0x13B}, {"Standard", 0x12E}}, "MLEADERSTYLE"},
        {"ACAD_MLINESTYLE", 0x17, true, {{"Standard", 0x18}}, "MLINESTYLE"},
        {"ACAD_PLOTSETTINGS", kDxfPlotSettingsDictionary, true, {}, ""},
        {"ACAD_PLOTSTYLENAME", kDxfPlotStyleDictionary, true, {{"Normal", 0xF}}, ""},
        {"ACAD_SCALELIST", kDxfScaleList, true, scaleEntries(), ""},
        {"ACAD_TABLESTYLE", 0x7E, true, {{"Standard", 0x7F}}, "TABLESTYLE"},
        {"ACAD_VISUALSTYLE", 0xEF, true,
         {{"2dWireframe", 0xF5}, {"3D Hidden", 0xF7}, {"3dWireframe", 0xF6}, {"Basic", 0xF4},
          {"Brighten", 0xFB}, {"ColorChange", 0xFF}, {"Conceptual", 0xF8}, {"Dim", 0xFA},
          {"EdgeColorOff", 0x1E6}, {"Facepattern", 0xFE}, {"Flat", 0xF0}, {"FlatWithEdges", 0xF1},
          {"Gouraud", 0xF2}, {"GouraudWithEdges", 0xF3}, {"JitterOff", 0x1E4}, {"Linepattern", 0xFD},
          {"OverhangOff", 0x1E5}, {"Realistic", 0xF9}, {"Thicken", 0xFC}}, "VISUALSTYLE"},
        {"ACDB_RECOMPOSE_DATA", 0x202, false, {}, ""},
        {"AcDbVariableDictionary", kDxfVariableDictionary, true,
         {{"CANNOSCALE", 0x146}, {"CMLEADERSTYLE", 0x145}, {"CTABLESTYLE", 0x84}, {"DIMASSOC", 0x5F},
          {"HIDETEXT", 0x63}, {"INDEXCTL", 0x1FD}, {"LAYEREVAL", 0x1AE}, {"LAYERNOTIFY", 0x1AF},
          {"LIGHTINGUNITS", 0x1FB}, {"MSLTSCALE", 0x1FA}, {"PSOLHEIGHT", 0x1FF}, {"PSOLWIDTH", 0x1FE},
          {"SORTENTS", 0x1FC}, {"XCLIPFRAME", 0x200}}, ""},
        {"DWGPROPS", 0x203, false, {}, ""},
    };
    return dictionaries;
}

const std::vector<DxfTemplateExtensionDictionary>& dxfTemplateExtensionDictionaries()
{
    // The lambda runs once, when the static is first needed. Materials and visual styles come from
    // their own tables, so just the table style's handles have to be kept in step by hand.
    static const std::vector<DxfTemplateExtensionDictionary> dictionaries = [] {
        std::vector<DxfTemplateExtensionDictionary> made;
        for (const Material& m : materials) {
            made.push_back({dxfParseHex(m.handle), dxfParseHex(m.extensionDictionary),
                            {{"ACAD_XREC_ROUNDTRIP", dxfParseHex(m.roundTrip)}}});
            // Added after ACAD_XREC_ROUNDTRIP, to the dictionary that was just pushed. Global is
            // the one material with these four records.
            if (m.name == std::string_view("Global"))
                made.back().entries.insert(made.back().entries.end(), {{"BUMPTILE", 0x175},
                                                                       {"DIFFUSETILE", 0x174},
                                                                       {"OPACITYTILE", 0x176},
                                                                       {"REFLECTIONTILE", 0x177}});
        }
        // Dictionary 162 of the table style 7F; its two records are written by
        // writeRoundTripRecords.
        made.push_back({0x7F, 0x162, {{"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP", 0x201},
                                      {"ACAD_XREC_ROUNDTRIP", 0x206}}});
        for (const VisualStyle& v : visualStyles)
            made.push_back({dxfParseHex(v.handle), dxfParseHex(v.extensionDictionary),
                            {{"ACAD_XREC_ROUNDTRIP", dxfParseHex(v.roundTrip)}}});
        return made;
    }();
    return dictionaries;
}

// Writes the dictionaries first, then the objects they name, then extension dictionaries and their
// records, and last the images and the file's remaining objects. The helpers return nothing, so a
// failed write shows in the result of pairs.ok() at the end.
bool writeDxfObjects(DxfWriteContext& context)
{
    // The caller must have opened the OBJECTS section; otherwise nothing is written.
    if (context.out.openSection != DxfSectionObjects)
        return false;
    DxfPairSink pairs(context.out);
    // Worked out once and shared, so that the layout dictionary, the layouts and their records go
    // by the same list.
    const std::vector<LayoutObject> layouts = layoutObjects(context);
    const DxfCarriedObjectsWriter* carried = context.carriedObjects;
    writeNamedObjectDictionaries(pairs, layouts, context.carriedObjects);
    writeLayouts(pairs, layouts, context.drawing.modelPlotSettings, context.carriedObjects);
    // Filled by the materials, styles, table style and visual styles, and read afterwards by the
    // extension dictionaries and their records. A style written after those two would keep the
    // template's dictionary in spite of the file's values.
    ReplacedStyles replaced;
    writeMaterials(pairs, context.carriedObjects, replaced);
    writeStyles(pairs, context.carriedObjects, replaced);
    writeScales(pairs, context.carriedObjects);
    // 162 is the table style's extension dictionary in the template; it is passed to the head only
    // when the template's own style is written.
    writeStyleObject(
        pairs, context.carriedObjects, replaced, 0x7F, "162",
        [&](std::string_view dictionary) { writeHead(pairs, "TABLESTYLE", "7F", "7E", "7E", dictionary); },
        [&] { writeTableStyleBody(pairs); });
    writeVisualStyles(pairs, context.carriedObjects, replaced);
    writeDrawingVariables(pairs, carried);
    writeExtensionDictionaries(pairs, layouts, carried, replaced);
    writeRoundTripRecords(pairs, layouts, context.carriedObjects, replaced);
    writeImageDefinitions(pairs, context, carried);
    // The carried objects come last, after the calls above have offered them the template's places
    // through writeInPlaceOf.
    if (context.carriedObjects)
        context.carriedObjects->writeObjects(pairs);
    return pairs.ok();
}
