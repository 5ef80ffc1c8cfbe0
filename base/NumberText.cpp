/*
 * Formats numbers with std::to_chars and std::to_string, which ignore the C locale, adding a plus
 * sign on request.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace kestrin
{
std::string formatFixed (double value, int decimals, Sign sign)
{
    // A NaN with its sign bit set reads -nan whatever sign asks for.
    if (std::isnan (value))
        return std::signbit (value) ? "-nan" : (sign == Sign::always ? "+nan" : "nan");

    if (std::isinf (value))
        return value < 0 ? "-inf" : (sign == Sign::always ? "+inf" : "inf");

    char buffer[400]; // a double printed in full with a few decimals fits in 330 characters
    const auto result =
        std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);
    std::string text (buffer, result.ptr);

    // signbit keeps negative zero from getting a plus.
    if (sign == Sign::always && ! std::signbit (value))
        text.insert (text.begin(), '+');

    return text;
}

std::string formatInt (long long value, Sign sign)
{
    auto text = std::to_string (value);

    // Zero counts as non-negative and reads +0.
    if (sign == Sign::always && value >= 0)
        text.insert (text.begin(), '+');

    return text;
}
} // namespace kestrin
