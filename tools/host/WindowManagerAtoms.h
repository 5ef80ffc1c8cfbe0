#pragma once

// A desktop's window manager creates the atoms of its protocols when it starts; the tests' and
// benchmarks' X server runs none. JUCE only looks those atoms up, and asks the server for
// properties under the missing ones, which the server answers with errors. Such an error read
// by the plug-in's message thread while the host's thread waits on the same connection can
// deadlock Xlib, so a host without a window manager creates the atoms first.
void CreateWindowManagerAtoms();
