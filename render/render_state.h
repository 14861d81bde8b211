#pragma once

// Process-wide state that every drawing view reads. UI thread only.
struct RenderState {
    // The application's background grey: 0 dark, 1 white (BKGCOLOR, and the
    // main frame's background command).
    float backgroundGrey = 0.0f;
    // No view draws before the first view has been activated.
    bool viewsActivated = false;
    // The GRID toggle of the status bar.
    bool gridDisplay = false;
    // The multisample probe: made once, by the first view that starts GL.
    bool multisampleProbed = false;
    bool multisampleSupported = false;
    int multisampleSamples = 0;
};

RenderState& renderState();

// The dark background colour.
inline constexpr unsigned char darkBackground[3] = {32, 41, 49};
