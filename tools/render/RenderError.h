#pragma once

#include <stdexcept>
#include <string>

namespace kestrin::render
{
// A failure the renderer reports as one line before it exits; nothing is written after it.
class RenderError : public std::runtime_error
{
public:
    // Wrong arguments exit with 2, everything else with 1, as command-line tools do.
    enum class Kind
    {
        usage,
        failure
    };

    RenderError (Kind kindIn, const std::string& message)
        : std::runtime_error (message)
        , kind (kindIn)
    {
    }

    Kind kind;
};

inline RenderError usageError (const std::string& message)
{
    return { RenderError::Kind::usage, message };
}

inline RenderError failure (const std::string& message)
{
    return { RenderError::Kind::failure, message };
}
} // namespace kestrin::render
