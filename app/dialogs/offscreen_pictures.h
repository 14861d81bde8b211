#pragma once

#include "block_explorer.h"
#include "pattern_previews.h"

// The off-screen renderer behind the block explorer's tiles and the pattern
// previews; each renderer is made for one job and dropped after it.
BlockPictureRendererFactory offscreenBlockRenderers();
PreviewRendererFactory offscreenPreviewRenderers();
