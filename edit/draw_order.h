#pragma once

class CMyView;

// SENDBACK and BRINGFRONT: each selected entity is erased where it stands
// and a live copy with the same id goes to the front of its space's list
// (drawn first) or to its end (drawn last), in ascending id order; the id
// index then names the copies. A moved viewport's entries in the seven
// per-viewport lists move with it, and the current viewport index keeps
// naming the current viewport. No undo step, no module event. Both drop the
// selection and the input aids.
void sendToBack(CMyView& view);
void bringToFront(CMyView& view);
