#pragma once

#include "engine/host/NativeEntry.h"

// The application object as the desktop runner hands it to the native entry, which starts it once,
// sends it to the background and back, and destroys it at the end of the run.
using DesktopApp = engine::NativeEntry::Application;
