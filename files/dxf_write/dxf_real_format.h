#pragma once

// The text of a real in a DXF pair: the shortest text that reads back as the
// same double. Plain decimals (with at least one decimal, "100.0") for
// magnitudes from 1e-5 up to 1e15, exponent form ("1e-07", "2.5e+20") beyond,
// always in the "C" notation. Returns the end of the text, or nullptr when it
// does not fit or the value is not finite.
char* dxfFormatReal(char* first, char* last, double value);
