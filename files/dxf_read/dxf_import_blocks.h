#pragma once

#include "dxf_open.h"

#include <filesystem>
#include <string>
#include <vector>

class DrawingData;
class DxfHost;

// Bring the contents of another DXF file into the open drawing. Both merge
// the file's dimension styles and layers without changing those the drawing
// has (its linetypes are not read), read its named block definitions as
// opening does, and never read its OBJECTS. The records the drawing does not
// build are carried in the blocks as an open carries them (what a save could
// not keep valid is counted in the result's notRead). A block whose name the drawing
// already has (ignoring case) is added under a unique name: the name, "_"
// and the smallest number free.

// The model space of the file becomes one new block, base point (0, 0, 0),
// named blockName (made unique the same way); the host hears of it.
DxfReadResult importDxfAsBlock(const std::filesystem::path& path, const std::wstring& blockName,
                               DrawingData& drawing, DxfHost& host);

// Every named block of the file is added; the names they were added under
// are appended to names, and the host reloads its block list.
DxfReadResult importDxfBlocks(const std::filesystem::path& path, std::vector<std::wstring>& names,
                              DrawingData& drawing, DxfHost& host);
