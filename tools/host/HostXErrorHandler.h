#pragma once

// DAWs install an X error handler for the plug-in windows they embed, and JUCE installs its
// own only in standalone applications. Without a window manager, JUCE asks the X server
// about an atom no one has created yet; a test that opens a window stands in for the host
// and ignores such errors, as a host would.
void InstallHostXErrorHandler();
