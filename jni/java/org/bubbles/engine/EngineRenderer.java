package org.bubbles.engine;

// The engine's native entry points (docs/host.md has the whole contract). The renderer thread
// calls nativeInit when a graphics context exists (the first time it starts the game; later ones
// mean the context was lost and made again), nativeOnSurfaceChanged with each new size, and
// nativeRender for every frame. The other entries may be called from any thread: called on the
// renderer thread they take effect at once; from another thread they wait, in order, for the
// renderer thread's next call. Positions are surface pixels from the top left corner.
public final class EngineRenderer {
    // Android's key codes for the keys the engine takes.
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    private EngineRenderer() {}

    public static native void nativeInit(int width, int height);
    public static native void nativeOnSurfaceChanged(int width, int height);
    public static native void nativeRender();

    // One finger going down or being lifted.
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    // Every finger that is down, as parallel arrays.
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    // True when the engine takes the key (back and menu); the host handles the others.
    public static native boolean nativeKeyDown(int keyCode);

    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeOnLowMemory();
    // Ends the game (its teardown); a later nativeInit starts a new one.
    public static native void nativeShutdown();
}
