#pragma once

#include "drawing_data.h"

class mmBlock;
class mmObject;

// A copy of one of the block's entities with the block's base point added
// back, as a file that gives the base point holds it: what mmBlock::addObject
// took off, undone. Null when the entity's class cannot be copied.
EntityPtr copyAtBlockBasePoint(const mmBlock& block, const mmObject& entity);
