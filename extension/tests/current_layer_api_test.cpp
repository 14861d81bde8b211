// CLAYER through the module interface: the same current layer a typed CLAYER
// and the ribbon's layer box set.
#include "module_test_support.h"

#include "drawing_data.h"
#include "layer.h"
#include "tarvex_extension.h"

#include <string>

namespace {

using CurrentLayerApiTest = ModuleHostTest;

std::wstring clayer()
{
    wchar_t value[TvVarValueSize] = {};
    bool found = false;
    GetVar(L"CLAYER", value, found);
    return found ? value : L"(not found)";
}

TEST_F(CurrentLayerApiTest, ClayerNamesAndSetsTheDrawingsCurrentLayer)
{
    DrawingData& d = session.drawing;
    d.layers[4] = Layer::makeDefault(4, L"WALLS");
    d.layers[6] = Layer::makeDefault(6, L"Doors");

    bool ok = false;
    SetVarString(L"CLAYER", L"WALLS", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.currentLayer, 4);
    SetVarString(L"CLAYER", L"Roof", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.currentLayer, 4);
    EXPECT_EQ(clayer(), L"\"WALLS\"");

    // Changed another way, the variable still names it.
    SetCurrentLayer(6);
    EXPECT_EQ(clayer(), L"\"Doors\"");
    d.currentLayer = 0;
    EXPECT_EQ(clayer(), L"\"0\"");
}

} // namespace
