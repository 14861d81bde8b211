#pragma once

class mmObject;

// The name of an entity's kind as LIST shows it and messages name it
// ("CIRCLE", "2D POLYLINE", "SOLID" ...); "OBJECT" for a code of no kind.
const wchar_t* objectTypeName(const mmObject& entity);
