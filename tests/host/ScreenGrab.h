#pragma once

#include <cstdint>
#include <vector>

namespace kestrin::test
{
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // row by row, opaque
};

// An area of an X window as the X server shows it, with the pixels of the windows embedded in
// it: the plug-in draws into a child window of its own, which only the server sees whole.
// Empty when the window is not on screen or the area is not inside it.
Pixels GrabWindowArea (unsigned long window, int x, int y, int width, int height);
} // namespace kestrin::test
