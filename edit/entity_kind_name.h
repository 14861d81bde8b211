#pragma once

// The name of an entity kind as LIST shows it and messages name it
// ("CIRCLE", "2D POLYLINE" ...); "OBJECT" for a code of no kind.
const wchar_t* objectTypeName(int typeCode);
