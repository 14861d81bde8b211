#pragma once

#include <QPixmap>

// The program's picture, drawn at the size asked for: a sheet with a
// drafted part on it. The About box and the window icon show it.
QPixmap programPicture(int size);
