#pragma once

// A number the reader turned into another (a ratio times a radius, radians
// into degrees) is written back as the file gave it: of the doubles a few
// steps around the one computed, those that read back as the held value,
// the one with the shortest text. The computed one when none of them reads
// back.

#include <functional>

double dxfNumberReadingBackAs(double computed, double held, const std::function<double(double)>& read);
