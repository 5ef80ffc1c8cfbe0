/*
 * Runs the host tests with only JUCE's global environment set up.
 */
#include "HostEnvironment.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new kestrin::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
