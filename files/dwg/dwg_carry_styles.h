#pragma once

#include "carried_records.h"
#include "dwg_objects.h"

#include <string>
#include <unordered_map>

// Styles of a DWG file's named-object tree in the form a DXF open keeps a
// DXF file's, so that one of a name every saved file holds takes that
// record's place in the save.

// A decoded multileader style, visual style or material.
bool dwgIsStyleObject(const DwgObject& object);

// The entry name of each style under the dictionary that owns it and lists
// it. One owned by another object, or by a dictionary that does not list
// it, has no place in the save: it is not carried and the open names it.
std::unordered_map<DwgHandle, std::wstring> dwgStyleEntryNames(const DwgDrawing& dwg);

// Whether the style, listed under the name, holds a handle the save's own
// record of another name holds: written under it, it would be lost, so it
// is not carried and the open names it.
bool dwgStyleTakesSavedHandle(const DwgObject& object, const std::wstring& entryName);

CarriedObject dwgCarriedMLeaderStyle(const DwgObject& object, const DwgMLeaderStyle& style);
// With the extended data of every application, as the DXF files of the
// kind hold them.
CarriedObject dwgCarriedVisualStyle(const DwgDrawing& dwg, const DwgObject& object, const DwgVisualStyle& style);
// dwg_carry_material.cpp: what differs from a material's defaults, as the
// DXF files of the kind leave the defaults out.
CarriedObject dwgCarriedMaterial(const DwgDrawing& dwg, const DwgObject& object, const DwgMaterial& material);
