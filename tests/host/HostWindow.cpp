/*
 * Shows an editor component in a window with a native title bar and reads its pixels back from the
 * X server. Grab converts the content's area of the window into a JUCE image. WaitForWindow pumps
 * the message loop in short slices and grabs after each one, until a predicate accepts the picture
 * or the timeout passes. WaitForPicture supplies the predicate: equal size, then mean difference
 * below the tolerance.
 */
#include "HostWindow.h"

#include "ImageDifference.h"
#include "ScreenGrab.h"

namespace kestrin::test
{
namespace
{
// Time for the plug-in to map and paint its window; a loaded machine may need seconds.
constexpr int paintTimeoutMs = 10000;
// 200 slices of 50 ms fill the 10 s timeout.
constexpr int pumpSliceMs = 50;
} // namespace

HostWindow::HostWindow (juce::Component& content)
    : DocumentWindow ("Kestrin Tavrelo Filter", juce::Colours::black, 0)
{
    setUsingNativeTitleBar (true);
    // The window does not own the editor, and it resizes itself whenever the editor's size
    // changes.
    setContentNonOwned (&content, true);
    setTopLeftPosition (40, 30);
    setVisible (true);
}

HostWindow::~HostWindow()
{
    // Detaches the content first, so the editor, which the caller owns, is not deleted along with
    // the window.
    clearContentComponent();
}

unsigned long HostWindow::NativeWindow()
{
    auto* peer = getPeer();
    // Gives 0 while the window has no peer; Grab then returns an invalid image.
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_int) peer->getNativeHandle() : 0;
}

juce::Image Grab (HostWindow& window, juce::Component& content)
{
    const auto native = window.NativeWindow();

    if (native == 0)
        return {};

    // The content's bounds in the window's coordinates, so the grab covers the editor and nothing
    // around it.
    const auto area = window.getLocalArea (&content, content.getLocalBounds());
    const auto pixels = GrabWindowArea (native, area.getX(), area.getY(), area.getWidth(), area.getHeight());

    // An empty result gives an invalid image, whose size never matches the reference in
    // WaitForPicture.
    if (pixels.argb.empty())
        return {};

    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);

    // Rows are stored one after another: pixel (x, y) sits at y * width + x, so (3, 2) in a
    // 266-wide grab is at 535.
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixelAt (x, y, juce::Colour (pixels.argb[(size_t) (y * pixels.width + x)]));

    return image;
}

bool WaitForWindow (HostWindow& window, juce::Component& content,
                    const std::function<bool (const juce::Image&)>& isWanted, juce::Image& shown)
{
    for (int waited = 0; waited < paintTimeoutMs; waited += pumpSliceMs)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (pumpSliceMs);
        shown = Grab (window, content);

        if (isWanted (shown))
            return true;
    }

    return false;
}

double WaitForPicture (HostWindow& window, juce::Component& content, const juce::Image& reference,
                       juce::Image& shown)
{
    // Stays -1 when the last grab's size differs from the reference's, which the test reports as a
    // size mismatch. Otherwise the last grab's difference is returned, even after a timeout.
    auto difference = -1.0;
    WaitForWindow (
        window, content,
        [&] (const juce::Image& picture)
        {
            difference =
                picture.getBounds() == reference.getBounds() ? MeanDifference (picture, reference) : -1.0;
            return difference >= 0.0 && difference < pictureTolerance;
        },
        shown);
    return difference;
}
} // namespace kestrin::test
