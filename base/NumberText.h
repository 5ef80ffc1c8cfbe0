#pragma once

#include <string>

// Locale-independent number formatting: the value texts and the saved state must read
// "0.2222" even inside a host that switched LC_NUMERIC to a decimal comma, so nothing
// here goes through printf.
namespace kestrin
{
enum class Sign
{
    onlyNegative,
    always
};

// The text printf would give for "%.Nf" (or "%+.Nf" with Sign::always).
std::string formatFixed (double value, int decimals, Sign sign = Sign::onlyNegative);

inline std::string formatFixed (float value, int decimals, Sign sign = Sign::onlyNegative)
{
    return formatFixed ((double) value, decimals, sign);
}

// The text printf would give for "%d" (or "%+d").
std::string formatInt (long long value, Sign sign = Sign::onlyNegative);
} // namespace kestrin
