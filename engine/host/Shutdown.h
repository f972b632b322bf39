#pragma once

namespace engine {

// Ends a run of the engine: releases what a run made, in an order in which nothing outlives what it
// uses: the director with its scenes, scheduler, actions and dispatchers; every object the
// autorelease pool holds; the layout, armature, physics-shape, texture and font caches; the audio
// engine; the notification centre; the settings store, which closes its file. What the platform set
// up before the run stays for the next one: the search paths, the store's path, the host backend,
// the engine-thread queue. Call it after the application's own teardown; a second call does nothing.
void shutdown();

}  // namespace engine
