package org.bubbles.test;

// What the life test reads out of the library (jni/test/LifeProbe.cpp). The methods marked
// "renderer" there are called on the renderer thread only.
final class LifeProbe {
    private LifeProbe() {}

    static native void prepare(String storePath, String assetDir);
    static native float[] pixelOf(float x, float y);
    static native boolean playable();
    static native float[] aimPixel();
    static native int shotsLeft();
    static native String shot();
    static native boolean watchTexture();
    static native String watchedTexture();
    static native int effectsPlayed(String path);
    static native String music();
    static native String lifecycleNotices();
    static native boolean animating();
    static native long framesStepped();
    static native int foregroundNotices();
    static native long liveObjects();
    static native String storedValues();
}
