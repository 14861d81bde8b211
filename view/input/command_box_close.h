#pragma once

class CMyView;

// Closes the view's floating command box for a command started elsewhere (a
// ribbon button, a menu, a dialog): the word typed so far is dropped and the
// box's widget hides, handing the keyboard back to the view, so that what is
// typed next reaches the new command. Nothing when the box is closed.
void closeCommandBox(CMyView& view);
