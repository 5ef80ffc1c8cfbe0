#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace kestrin::test
{
// Mean absolute difference per colour channel, 0..255: small for anti-aliasing and font
// hinting differences between machines, large for anything moved, missing or recoloured.
inline double MeanDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) +
                   std::abs (p.getBlue() - q.getBlue());
        }
    }

    return sum / (3.0 * a.getWidth() * a.getHeight());
}

// Pixels whose channels differ by more than `threshold` in sum: a count that rounding leaves
// at zero and that a single stray stroke raises.
inline int CountDifferingPixels (const juce::Image& a, const juce::Image& b, int threshold)
{
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            const auto difference = std::abs (p.getRed() - q.getRed()) +
                                    std::abs (p.getGreen() - q.getGreen()) +
                                    std::abs (p.getBlue() - q.getBlue());
            count += difference > threshold ? 1 : 0;
        }
    }

    return count;
}
} // namespace kestrin::test
