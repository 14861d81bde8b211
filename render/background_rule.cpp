/*
 * Turns packed colours into GL floats, keeping entities from vanishing into the background.
 */
#include "background_rule.h"

#include <GL/gl.h>

void entityDrawColour(int rgb, float grey, float out[3])
{
    out[0] = static_cast<float>(rgb & 0xFF) / 255.0f;
    out[1] = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    // The floats must be equal exactly, so only a grey of n/255 can match.
    if (out[0] == grey && out[1] == grey && out[2] == grey)
        out[0] = out[1] = out[2] = 1.0f - grey;
}

void applyEntityColour(int rgb, float grey)
{
    float c[3];
    entityDrawColour(rgb, grey, c);
    glColor3f(c[0], c[1], c[2]);
}
