#pragma once

// What the block explorer and the pattern previews say when the off-screen
// renderer cannot start.
inline constexpr wchar_t rendererFailedMessage[] = L"Error: ExpToImg failed initFBO!";
