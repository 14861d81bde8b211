#include "model_entities.h"

#include "line.h"

// One line per class. Calling each register function from here also keeps the
// classes' object files in every program that uses the factory.
void registerModelEntities()
{
    registerLineEntity();
}
