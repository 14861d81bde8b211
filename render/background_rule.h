#pragma once

// The colour an entity is drawn in: its packed RGB (red in the low byte) over
// 255, except that a colour equal to the background grey in all three
// components exactly is drawn in the opposite grey 1 - grey.
void entityDrawColour(int rgb, float grey, float out[3]);

// Sets the GL colour by that rule.
void applyEntityColour(int rgb, float grey);
