#pragma once

class QMainWindow;

// The main window's geometry and its panes (shown or hidden, docked where,
// how wide) kept in the user's settings from one run to the next.
void saveWindowLayout(const QMainWindow& window);
// Puts back what the last run saved; a missing or unreadable entry leaves
// the window as it was built.
void restoreWindowLayout(QMainWindow& window);
