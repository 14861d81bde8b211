/*
 * Turns decoded multileader and visual styles into records of DXF code and value pairs, and works
 * out from names and handles which styles have a place in a save. Each builder starts its record
 * with dwgCarriedObjectStart and appends through a DwgPairWriter bound to that record's own pairs,
 * so the order of the calls is the order of the pairs. The lookups stand apart from the builders:
 * dwgStyleEntryNames maps a style's handle to its dictionary entry, and dwgStyleTakesSavedHandle
 * tests a style and such a name against the template dictionaries.
 */
#include "dwg_carry_styles.h"

#include "dwg_carry_dictionaries.h"
#include "dwg_carry_objects.h"
#include "dwg_common_entity.h"
#include "dwg_pair_writer.h"
#include "dxf_carry_objects_plan.h"

#include "name_case.h"

#include <cstring>

#include <cstdint>

namespace {

// A colour as a style's DXF code holds it: a method byte (by layer, by
// block, true colour, palette index) over the value. An R2004 file stores
// that form itself; an older one gives the index only.
std::int32_t styleColor(const DwgColor& color)
{
    // A top byte of 0xC0 or more is a method byte already in place, so the value passes through
    // bit for bit; 0xC2FF0000 merely turns negative when read as signed.
    if ((color.rgb >> 24) >= 0xC0)
        return static_cast<std::int32_t>(color.rgb);
    // The cast to 16 bits keeps the sign of a negative index from running over the method byte.
    // Index 7 gives 0xC3000007; 256 and 0 are no palette entries, so their whole value is replaced
    // below.
    std::uint32_t value = 0xC3000000u | static_cast<std::uint16_t>(color.index);
    if (color.index == 256)
        value = 0xC0000000u;
    else if (color.index == 0)
        value = 0xC1000000u;
    return static_cast<std::int32_t>(value);
}

// A colour as a visual style's DXF code holds it: the palette index, 256
// by layer, 0 by block, 257 for none; a true colour by its nearest index
// (the face's own colour adds its value). An older file gives the value.
std::int32_t visualStyleColor(const DwgColor& color)
{
    // The top byte picks the method: 0xC3000007 gives 7 and 0xC0000000 gives 256. A value without
    // a known method byte falls back to the index field.
    switch (color.rgb >> 24) {
    case 0xC0: return 256;
    case 0xC1: return 0;
    case 0xC2: return dwgNearestColorIndex(color.rgb & 0xFFFFFF);
    case 0xC3: return static_cast<std::int32_t>(color.rgb & 0xFF);
    case 0xC8: return 257;
    default: return color.index;
    }
}

// A null reference is left out, as the DXF files of the kind leave it.
void reference(DwgPairWriter& p, int code, DwgHandle handle)
{
    if (handle != 0)
        p.handle(code, handle);
}

} // namespace

bool dwgIsStyleObject(const DwgObject& object)
{
    return object.as<DwgMLeaderStyle>() || object.as<DwgVisualStyle>() || object.as<DwgMaterial>();
}

std::unordered_map<DwgHandle, std::wstring> dwgStyleEntryNames(const DwgDrawing& dwg)
{
    std::unordered_map<DwgHandle, std::wstring> names;
    // A style has one owner, so only that dictionary's entries can name it. Where the owner lists
    // the same handle twice, emplace keeps the first name met; an entry whose handle finds no
    // object is passed over.
    for (const DwgObject& list : dwg.objects)
        if (const DwgDictionary* dictionary = list.as<DwgDictionary>())
            for (const auto& [name, handle] : dictionary->entries)
                if (const DwgObject* style = dwg.find(handle);
                    style && style->owner == list.handle && dwgIsStyleObject(*style))
                    names.emplace(handle, name);
    return names;
}

bool dwgStyleTakesSavedHandle(const DwgObject& object, const std::wstring& entryName)
{
    // Handles are compared by their low 32 bits. The same handle under the same name is no clash,
    // since the style then stands in for that very record; the first template entry with the
    // handle and a different name settles the answer.
    for (const DxfTemplateDictionary& t : dxfTemplateDictionaries())
        for (const DxfTemplateEntry& e : t.entries)
            if (e.handle == static_cast<std::uint32_t>(object.handle) &&
                !namesEqual(entryName, std::wstring(e.name, e.name + std::strlen(e.name))))
                return true;
    return false;
}

CarriedObject dwgCarriedMLeaderStyle(const DwgObject& object, const DwgMLeaderStyle& s)
{
    CarriedObject record = dwgCarriedObjectStart(object, L"MLEADERSTYLE");
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbMLeaderStyle");
    p.integer(170, s.contentType);
    p.integer(171, s.drawMLeaderOrder);
    p.integer(172, s.drawLeaderOrder);
    p.integer(90, s.maxLeaderPoints);
    p.real(40, s.firstSegmentAngle);
    p.real(41, s.secondSegmentAngle);
    p.integer(173, s.leaderType);
    // Colours here keep the method byte, unlike those of a visual style, which are brought down to
    // an index; the two helpers cannot be swapped.
    p.integer(91, styleColor(s.leaderColor));
    reference(p, 340, s.leaderLinetype);
    p.integer(92, s.leaderLineweight);
    p.integer(290, s.landing ? 1 : 0);
    p.real(42, s.landingGap);
    p.integer(291, s.dogleg ? 1 : 0);
    p.real(43, s.doglegLength);
    p.text(3, s.description);
    reference(p, 341, s.arrowHead);
    p.real(44, s.arrowSize);
    p.text(300, s.defaultText);
    reference(p, 342, s.textStyle);
    p.integer(174, s.leftAttachment);
    p.integer(178, s.rightAttachment);
    p.integer(175, s.textAngleType);
    p.integer(176, s.textAlignment);
    p.integer(93, styleColor(s.textColor));
    p.real(45, s.textHeight);
    p.integer(292, s.textFrame ? 1 : 0);
    p.integer(297, s.textAlignedLeft ? 1 : 0);
    p.real(46, s.alignSpace);
    reference(p, 343, s.block);
    p.integer(94, styleColor(s.blockColor));
    // The three scale factors do not have consecutive codes: x goes under 47, y under 49 and z
    // under 140.
    p.real(47, s.blockScale.x);
    p.real(49, s.blockScale.y);
    p.real(140, s.blockScale.z);
    p.integer(293, s.blockScaleOn ? 1 : 0);
    p.real(141, s.blockRotation);
    p.integer(294, s.blockRotationOn ? 1 : 0);
    p.integer(177, s.blockConnection);
    p.real(142, s.scale);
    p.integer(295, s.propertyChanged ? 1 : 0);
    p.integer(296, s.annotative ? 1 : 0);
    p.real(143, s.breakGap);
    return record;
}

CarriedObject dwgCarriedVisualStyle(const DwgDrawing& dwg, const DwgObject& object, const DwgVisualStyle& s)
{
    CarriedObject record = dwgCarriedObjectStart(object, L"VISUALSTYLE");
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbVisualStyle");
    p.text(2, s.description);
    p.integer(70, s.type);
    p.integer(71, s.faceLightingModel);
    p.integer(72, s.faceLightingQuality);
    p.integer(73, s.faceColorMode);
    p.integer(90, s.faceModifiers);
    p.real(40, s.faceOpacity);
    p.real(41, s.faceSpecular);
    // The file keeps no colour 62 and no value 45 (a later release's):
    // the DXF files of the kind write 5 and 0.
    p.integer(62, 5);
    p.integer(63, visualStyleColor(s.faceMonoColor));
    // For a true colour the index in 63 is only the nearest one, so the exact value follows. The
    // mask takes off the method byte: 0xC2FF8000 is written as 0xFF8000, or 16744448.
    if (s.faceMonoColor.hasRgb)
        p.integer(421, s.faceMonoColor.rgb & 0xFFFFFF);
    p.integer(74, s.edgeModel);
    p.integer(91, s.edgeStyle);
    p.integer(64, visualStyleColor(s.edgeIntersectionColor));
    p.integer(65, visualStyleColor(s.edgeObscuredColor));
    p.integer(75, s.edgeObscuredLinetype);
    p.integer(175, s.edgeIntersectionLinetype);
    p.real(42, s.edgeCreaseAngle);
    p.integer(92, s.edgeModifiers);
    p.integer(66, visualStyleColor(s.edgeColor));
    p.real(43, s.edgeOpacity);
    p.integer(76, s.edgeWidth);
    p.integer(77, s.edgeOverhang);
    p.integer(78, s.edgeJitter);
    p.integer(67, visualStyleColor(s.edgeSilhouetteColor));
    p.integer(79, s.edgeSilhouetteWidth);
    p.integer(170, s.edgeHaloGap);
    p.integer(171, s.edgeIsolines);
    p.integer(290, s.edgeHidePrecision ? 1 : 0);
    p.integer(174, s.edgeStyleApply);
    p.integer(93, s.displaySettings);
    p.real(44, s.brightness);
    p.integer(173, s.shadowType);
    p.integer(291, s.internalOnly ? 1 : 0);
    p.real(45, 0.0);
    // Extended data has to come last: in DXF it closes an object, each application's part opening
    // with a 1001, so a style pair added after it would be taken for part of that data.
    const std::vector<CarriedPair> data = dwgExtendedDataPairs(dwg, object.extendedData);
    record.pairs.insert(record.pairs.end(), data.begin(), data.end());
    return record;
}
