package org.bubbles.engine;

// The Java side of the renderer's native entry point.
public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeInit(int width, int height);
}
