/*
 * Holds the fixed table that turns a typed command name into its state id, prompts and flags, and
 * the separate list of names for the command box. A lookup walks the rows from the top and hands
 * out a pointer into the table, which lives as long as the program. The state id then leads to the
 * step registered under the same number, so a row and its registration must agree. Rows with state
 * id 0 have no prompts, since they ask for nothing.
 */
#include "command_table.h"

namespace {

// Shared by MOVE, ROTATE, SCALE, CUT and COPY as the prompt for objects that were selected
// beforehand. These rows, like MIRROR and ARRAY, must keep clears false: dropping the selection
// first would leave nothing for that prompt to work on.
constexpr const wchar_t* SelectBase = L"Specify base point: ";

// clang-format off
constexpr std::array<BuiltinCommand, BuiltinCommandCount> table{{
    {L"LIST", nullptr, 0, false, nullptr, nullptr, false},
    {L"SPLINENORM", nullptr, 0, false, nullptr, nullptr, false},
    {L"LAYER", nullptr, 0, false, nullptr, nullptr, false},
    {L"LAYERMCUR", nullptr, 7821, false, L"Select object whose layer becomes current: ", nullptr, false},
    {L"SPLINEI", nullptr, 0, false, nullptr, nullptr, false},
    {L"SPLINELEN", nullptr, 0, false, nullptr, nullptr, false},
    {L"ERASE", nullptr, 6111, false, L"Select objects to erase: ", nullptr, false},
    {L"CURSYCORR", nullptr, 7901, true, nullptr, nullptr, false},
    {L"POINTSIZE", nullptr, 7911, true, nullptr, nullptr, false},
    {L"EXTEND", nullptr, 7121, true, L"Select edge objects: <select all>", nullptr, false},
    {L"TRIM", nullptr, 7111, true, L"Select edge objects: <select all>", nullptr, false},
    {L"MIRROR", nullptr, 7131, false, L"Select object(s): ", L"Specify first point of mirror axis: ", false},
    {L"ARRAY", nullptr, 7141, false, L"Select object(s): ", L"Specify number of rows,columns [ex. 5,4]: ", false},
    {L"ARRAYPOLAR", nullptr, 7145, true, L"Select objects: ", nullptr, false},
    {L"BREAK", nullptr, 7161, true, L"Select object: ", nullptr, false},
    {L"PVERTEXADD", nullptr, 7171, true, L"Select polyline: ", nullptr, false},
    {L"PVERTEXDEL", nullptr, 7181, true, L"Select polyline: ", nullptr, false},
    {L"PLINEJOIN", nullptr, 7191, true, L"Select polyline: ", nullptr, false},
    {L"EXPLODE", nullptr, 7151, false, L"Select Block Reference object: ", nullptr, false},
    {L"OFFSET", nullptr, 7101, true, L"Specify offset distance or [Through]: ", nullptr, false},
    {L"AREASPLIT", L"ASPLIT", 8001, true, L"Input the number of area divisions: ", nullptr, false},
    {L"UNDO", nullptr, 0, false, nullptr, nullptr, false},
    {L"REDO", nullptr, 0, false, nullptr, nullptr, false},
    {L"TESTDIM", nullptr, 0, false, nullptr, nullptr, false},
    {L"PLOTSCALE", nullptr, 6331, false, nullptr, nullptr, false},
    {L"PLOTVIEW", nullptr, 0, false, nullptr, nullptr, false},
    {L"EXPTOIMG", nullptr, 0, false, nullptr, nullptr, false},
    {L"IMPTXT", nullptr, 0, false, nullptr, nullptr, false},
    {L"MOVE", nullptr, 7211, false, L"Select object(s) to move: ", SelectBase, false},
    {L"ROTATE", nullptr, 7221, false, L"Select object(s) to rotate: ", SelectBase, false},
    {L"SCALE", nullptr, 7231, false, L"Select object(s) to scale: ", SelectBase, false},
    {L"CUT", nullptr, 6261, false, L"Select object(s) to cut: ", SelectBase, false},
    {L"COPY", nullptr, 6271, false, L"Select object(s) to copy: ", SelectBase, false},
    {L"PASTE", nullptr, 6281, false, L"Specify insert point: ", nullptr, false},
    {L"SENDBACK", nullptr, 6241, false, L"Select object(s) to send to back: ", nullptr, false},
    {L"BRINGFRONT", nullptr, 6251, false, L"Select object(s) to bring to front: ", nullptr, false},
    {L"CONVTO3DPOLY", L"CTO3DP", 9211, false, L"Select 2D polyline(s) or line(s) to convert to 3D polyline(s): ", nullptr, false},
    {L"DIMLINEAR", nullptr, 5152, true, L"Specify first origin for dimension: ", nullptr, false},
    {L"DIMALIGNED", nullptr, 5153, true, L"Specify first origin for dimension: ", nullptr, false},
    {L"DIMRADIUS", nullptr, 5154, true, L"Select circle or arc: ", nullptr, false},
    {L"DIMDIAMETER", nullptr, 5155, true, L"Select circle or arc: ", nullptr, false},
    {L"DIMANGULAR", nullptr, 5156, true, L"Select circle, arc, line or <specify vertex>: ", nullptr, false},
    {L"POINT", nullptr, 4511, true, L"Specify point coordinates (pick point or type coordinates): ", nullptr, false},
    {L"RECTANGLE", L"RECTANG", 4581, true, L"Specify first corner (pick point or type coordinates): ", nullptr, false},
    {L"VIEWPORT", nullptr, 4591, true, L"Specify first corner (pick point or type coordinates): ", nullptr, false},
    {L"LINE", nullptr, 4541, true, L"Specify first point (pick point or type coordinates): ", nullptr, false},
    {L"PLINE", nullptr, 4531, true, L"Specify first point: ", nullptr, false},
    {L"3DPOLY", nullptr, 4551, true, L"Specify first point: ", nullptr, false},
    {L"SPLINE", nullptr, 5171, true, L"Specify first point: ", nullptr, false},
    {L"HELIX", nullptr, 5174, true, L"Specify helix center point: ", nullptr, false},
    {L"CIRCLE", nullptr, 4561, true, L"Specify center point: ", nullptr, false},
    {L"ELLIPSE", nullptr, 4566, true, L"Specify endpoint of the first axis or [Arc/Center]: ", nullptr, false},
    {L"ARC", nullptr, 4571, true, L"Specify start point or [Center]: ", nullptr, false},
    {L"BLOCK", nullptr, 5121, true, L"Select objects to make block: ", nullptr, false},
    {L"HATCH", nullptr, 5141, true, L"Select objects to make hatch: ", nullptr, false},
    {L"INSERT", nullptr, 5131, true, L"Type block name or [Display 'Block Insert Dialog' (hit enter)]: ", nullptr, false},
    {L"PURGE", nullptr, 7831, true, L"Type block name to remove it permanently: ", nullptr, false},
    {L"RASTER", nullptr, 4991, false, L"Specify raster image insertion point: ", nullptr, false},
    {L"TEXT", nullptr, 5151, true, L"Type the text: ", nullptr, false},
    {L"ZOOM", L"Z", 6221, true, L"Specify corner of window or [All/Extents/Real time/Window/Center/Scale]: <real time> ", nullptr, true},
    {L"PAN", nullptr, 6231, false, L"Hold left mouse button and move arround. Hit <Enter> or <Esc> to exit.", nullptr, true},
    {L"3DORBIT", L"3DO", 9001, false, L"Hold left mouse button and move to rotate 3D view. Hit <Enter> or <Esc> to exit.", nullptr, true},
    {L"VIEW", L"V", 6211, false, L"Specify view [Top/Bottom/Front/bAck/Left/Right/Isometric]: <I> ", nullptr, true},
    {L"REGEN", L"RE", 0, false, nullptr, nullptr, true},
    {L"WINVERXP", L"XP", 0, false, nullptr, nullptr, false},
    {L"RENDERMODE", nullptr, 0, false, nullptr, nullptr, false},
}};

// Kept in alphabetical order by hand, digits first, so a new name goes in at its sorted place and
// the 60 here and in commandBoxNames() grows with it. The list is not derived from the table:
// PLOTCONF and SETVAR have no row there, so findBuiltinCommand returns null for them, while rows
// such as LAYERMCUR, SPLINEI and ARRAYPOLAR are not offered here. Aliases are left out as well.
constexpr std::array<const wchar_t*, 60> boxNames{
    L"3DORBIT", L"3DPOLY", L"ARC", L"AREASPLIT", L"ARRAY", L"BLOCK", L"BREAK", L"BRINGFRONT", L"CIRCLE",
    L"CONVTO3DPOLY", L"COPY", L"CURSYCORR", L"CUT", L"DIMALIGNED", L"DIMANGULAR", L"DIMDIAMETER", L"DIMLINEAR",
    L"DIMRADIUS", L"ELLIPSE", L"ERASE", L"EXPLODE", L"EXPTOIMG", L"EXTEND", L"HATCH", L"HELIX", L"IMPTXT",
    L"INSERT", L"LAYER", L"LINE", L"LIST", L"MIRROR", L"MOVE", L"OFFSET", L"PAN", L"PASTE", L"PLINE",
    L"PLINEJOIN", L"PLOTCONF", L"PLOTSCALE", L"PLOTVIEW", L"POINT", L"POINTSIZE", L"PURGE", L"PVERTEXADD",
    L"PVERTEXDEL", L"RASTER", L"RECTANGLE", L"REDO", L"REGEN", L"ROTATE", L"SCALE", L"SENDBACK", L"SETVAR",
    L"SPLINE", L"TEXT", L"TRIM", L"UNDO", L"VIEW", L"VIEWPORT", L"ZOOM",
};
// clang-format on

} // namespace

// BuiltinCommandCount must equal the number of rows. Too many rows do not compile, but too few do:
// the rest would be filled with null names, which the comparison in findBuiltinCommand must not
// meet. State ids must also stay distinct, because steps are registered by id and two rows with
// one id would share a step.
const std::array<BuiltinCommand, BuiltinCommandCount>& builtinCommands()
{
    return table;
}

// Compares whole names only, with no abbreviations beyond the alias. "RE" passes every row until
// REGEN, whose alias equals it, and returns that row; "REG" equals no name or alias and returns
// null, as does an empty text. Lower-case input finds nothing, so the caller upper-cases it first.
const BuiltinCommand* findBuiltinCommand(const std::wstring& upperText)
{
    for (const BuiltinCommand& command : table) {
        // The alias is tested for null before the comparison, because comparing a wstring with a
        // null pointer is undefined. The loop variable has to be a reference: the address returned
        // must be that of the row, not of a copy that ends with the loop.
        if (upperText == command.name || (command.alias && upperText == command.alias))
            return &command;
    }
    // Null is an ordinary answer for a text that is no built-in command, so callers check it
    // before reading the row.
    return nullptr;
}

// The size is part of the return type, so a change of the list's length has to be made in the
// header too.
const std::array<const wchar_t*, 60>& commandBoxNames()
{
    return boxNames;
}
