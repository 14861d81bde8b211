#pragma once
// Opens a drawing of one block reference that ezdxf made, types EXPLODE and
// picks the reference, as a click does; the reference is handed back.
#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"

#include <gtest/gtest.h>

#include <filesystem>

inline void explodeMadeReference(CommandSession& s, const std::filesystem::path& made, mmObject*& reference)
{
    ASSERT_TRUE(
        readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs, &s.drawing.imageHandles)
            .opened());
    s.type(L"EXPLODE");
    ASSERT_EQ(s.drawing.model.entities.size(), 1u);
    reference = s.drawing.model.entities.front().get();
    reference->selected = true;
    s.view.addToSelection(reference->id, true);
    s.view.singlePick = true;
    s.line.runLine(L"", true);
}
