#pragma once

class CMyView;
class mmBlock;

// Copies every selected entity of the view's space (those made through the
// extension API excepted) into the block, relative to its base point, then
// ends the selection and the input as a command end does, dropping the
// temporary entity. The selected entities stay in the drawing unchanged.
void copySelectionToBlock(CMyView& view, mmBlock& block);
