#pragma once

#include "dxf_writer.h"
#include "dxf_lineweight.h"
#include "layer.h"

#include <cstdint>
#include <string>
#include <vector>

// The TABLES section: table framing, the fixed tables of the template and the
// records that carry the drawing's linetypes, layers and dimension styles.

// 0 / TABLE and 2 / its name for one of the eight table codes. False, with
// nothing written, outside the TABLES section, while a table is open, for a
// code already closed or for any other code.
bool dxfBeginTable(DxfFileContext* file, int32_t code);
// 0 / ENDTAB for the open table; false, with nothing written, when none is.
bool dxfEndTable(DxfFileContext* file);

// What one LAYER record says.
struct DxfLayerValues {
    std::wstring name;         // written whole
    int32_t colorIndex = 7;    // outside 1..255 written as 255
    int32_t trueColor = -1;    // group 420, 0xRRGGBB; not written when negative
    std::wstring lineTypeName; // a name the LTYPE table holds
    int32_t lineWeight = DxfLineweightDefault; // group 370, already a valid lineweight
    bool plot = true;
    bool off = false;          // written as a negative colour
    bool frozen = false;
    bool frozenInNewViewports = false;
    bool locked = false;
    uint8_t otherFlags = 0;    // the rest of group 70, as read
    uint32_t handle = 0;       // 0: layer "0"'s fixed one, else the next
    // Extended data of other applications the layer was read with.
    const std::vector<CarriedPair>* extData = nullptr;
    // The extension dictionary the file gave it, under its new handle;
    // layer "0" always names the template's.
    uint32_t extensionDictionary = 0;
    // The plot style name it names; 0: the template's "Normal".
    uint32_t plotStyle = 0;
};

// The group 370 a layer is saved with: the lineweight it was read or set
// with while that still gives its pixel width, else one from the width (a
// width changed on its own, as modules do).
int32_t dxfLayerLineweightOf(const Layer& layer);

// The group 420 a layer is saved with: its true colour, or the colour of a
// layer whose colour has no palette index; -1 for none.
int32_t dxfLayerTrueColorOf(const Layer& layer);

// One LAYER record: handle 10 for the layer named exactly "0", the next
// handle for any other. True when every pair was written.
bool writeDxfLayer(DxfWriteContext& context, const DxfLayerValues& layer);

// One DIMSTYLE record under the given name, if the DIMSTYLE table is open;
// false with nothing written otherwise.
bool addDxfDimStyle(DxfWriteContext& context, const DimStyle& style, const std::wstring& name);
// The DIMSTYLE record itself (called by addDxfDimStyle).
bool writeDxfDimStyle(DxfWriteContext& context, const DimStyle& style, const std::wstring& name);

// One variable of a dimension style as its DIMSTYLE record writes it: the
// group code and the number, or the text as read or named when hasText.
struct DxfDimStyleValue {
    int16_t code = 0;
    double number = 0.0;
    bool real = false;
    std::wstring text;
    bool hasText = false;
};

// The variables the style's DIMSTYLE record writes, in ascending group code,
// but for the text style, arrow block and linetype references (340 to 347).
std::vector<DxfDimStyleValue> dxfDimStyleValues(const DimStyle& style);

// The handle this file gives the record a dimension variable of group 340
// to 349 names (text style, arrow block, linetype); 0 when the file holds
// no such record.
std::uint32_t dxfNamedReferenceHandle(DxfWriteContext& context, int code, const std::wstring& name);

// The linetype table indexes the file needs: those of the drawing's layers
// and of every entity the file carries (model space, the context's layouts,
// every block). Ascending, without duplicates.
std::vector<int> dxfUsedLineTypes(const DxfWriteContext& context);

// The whole TABLES section, in the order VPORT, LTYPE, LAYER, STYLE, VIEW,
// UCS, APPID, DIMSTYLE, BLOCK_RECORD. Fills the context's linetype, layer
// and dimension-style names, the layouts' and blocks' record handles and the
// name for $DIMSTYLE. True when every pair was written.
bool writeDxfTablesSection(DxfWriteContext& context);
