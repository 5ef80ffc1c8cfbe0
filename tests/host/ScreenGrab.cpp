#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Xlib only: its macros (None, Bool, Status...) would clash with JUCE's names, so this file
// stays apart from the JUCE side of the test.

namespace kestrin::test
{
namespace
{
// One colour channel of a TrueColor pixel, scaled to 0..255 whatever the channel's width.
uint32_t channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    const int shift = __builtin_ctzl (mask);
    const auto maximum = mask >> shift;
    return (uint32_t) (((pixel & mask) >> shift) * 255u / maximum);
}
} // namespace

Pixels GrabWindowArea (unsigned long window, int x, int y, int width, int height)
{
    Pixels result;
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return result;

    // A connection of its own, apart from the host's and the plug-in's: reading the screen must
    // not disturb either. An area outside the window is an X error, which the host's handler
    // ignores, and no image.
    XImage* image =
        XGetImage (display, (Window) window, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);

    if (image != nullptr)
    {
        result.width = width;
        result.height = height;
        result.argb.reserve ((size_t) width * (size_t) height);

        for (int row = 0; row < height; ++row)
        {
            for (int column = 0; column < width; ++column)
            {
                const auto pixel = XGetPixel (image, column, row);
                result.argb.push_back (0xff000000u | channel (pixel, image->red_mask) << 16 |
                                       channel (pixel, image->green_mask) << 8 |
                                       channel (pixel, image->blue_mask));
            }
        }

        XDestroyImage (image);
    }

    XCloseDisplay (display);
    return result;
}
} // namespace kestrin::test
