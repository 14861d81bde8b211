#pragma once

// Registers every entity class of the drawing model with the entity factory.
// The factory calls it once on first use; calling it again does no harm.
void registerModelEntities();
