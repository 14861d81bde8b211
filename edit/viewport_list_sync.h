#pragma once

class CMyView;

// Brings a layout view's seven per-viewport lists in line with its viewport
// entities after viewports were erased, or brought back by UNDO and REDO:
// entries of viewports that are gone or erased are set aside (an undo can
// bring them back), live viewports missing from the lists get their entries
// back (or fresh ones), every viewport gets its position as its index, and
// the current viewport index names the current viewport again; when that
// one is gone the last viewport becomes current, -1 with none left.
// Nothing outside a layout view.
void syncViewportLists(CMyView& view);
