/*
 * Registers one JuceEnvironment as a GoogleTest global environment when the program starts.
 */
#include "../JuceTestEnvironment.h"

namespace
{
[[maybe_unused]] auto* const registered =
    ::testing::AddGlobalTestEnvironment (new kestrin::test::JuceEnvironment);
} // namespace
