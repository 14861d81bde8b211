/*
 * Holds the one RenderState that all callers share, built on first use.
 */
#include "render_state.h"

RenderState& renderState()
{
    static RenderState state;
    return state;
}
