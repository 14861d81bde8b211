#pragma once

#include <cstdint>
#include <vector>

class CMyView;
class mmObject;

// Erases an entity that new ones replace (the pieces of a trim or a break)
// as one undo step holding both: one UNDO brings the entity back and erases
// the replacements again. The modules hear that the entity goes.
void eraseReplacedEntity(CMyView& view, mmObject& entity, const std::vector<int32_t>& replacementIds);
