#pragma once

// Marks what extension modules may link against; everything else stays hidden.
#define TARVEX_EXPORT __attribute__((visibility("default")))
