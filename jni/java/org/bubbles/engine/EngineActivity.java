package org.bubbles.engine;

// The activity's side, in the shape of a phone's: its callbacks come on the UI thread and are
// handed to the renderer thread as a phone's GL view hands them, touches and lifecycle as queued
// events. Keys and the low-memory notice go to the engine straight from the UI thread (it hands
// them over itself), because the UI thread needs the key's answer at once.
public final class EngineActivity {
    // What a touch event says, as a phone's motion event does.
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    private final RendererThread renderer;

    // The surface exists with this size: the renderer thread starts.
    public EngineActivity(int width, int height) {
        renderer = new RendererThread(width, height);
        renderer.start();
    }

    public RendererThread renderer() {
        return renderer;
    }

    // A touch event: the action, the index of the finger it is about (for the down and up
    // actions), and every finger that is down with its id and position.
    public void onTouchEvent(int action, int index, int[] ids, float[] xs, float[] ys) {
        final int[] allIds = ids.clone();
        final float[] allXs = xs.clone();
        final float[] allYs = ys.clone();
        switch (action) {
            case ACTION_DOWN:
            case ACTION_POINTER_DOWN:
                renderer.queueEvent(() -> EngineRenderer.nativeTouchesBegin(allIds[index], allXs[index], allYs[index]));
                break;
            case ACTION_UP:
            case ACTION_POINTER_UP:
                renderer.queueEvent(() -> EngineRenderer.nativeTouchesEnd(allIds[index], allXs[index], allYs[index]));
                break;
            case ACTION_MOVE:
                renderer.queueEvent(() -> EngineRenderer.nativeTouchesMove(allIds, allXs, allYs));
                break;
            case ACTION_CANCEL:
                renderer.queueEvent(() -> EngineRenderer.nativeTouchesCancel(allIds, allXs, allYs));
                break;
            default:
                break;
        }
    }

    // True when the engine takes the key.
    public boolean onKeyDown(int keyCode) {
        return EngineRenderer.nativeKeyDown(keyCode);
    }

    public void onPause() {
        renderer.queueEvent(EngineRenderer::nativeOnPause);
        renderer.onPause();
    }

    public void onResume() {
        renderer.onResume();
        renderer.queueEvent(EngineRenderer::nativeOnResume);
    }

    public void onLowMemory() {
        EngineRenderer.nativeOnLowMemory();
    }

    public void onSurfaceChanged(int width, int height) {
        renderer.surfaceChanged(width, height);
    }

    public void onDestroy() throws InterruptedException {
        renderer.queueEvent(EngineRenderer::nativeShutdown);
        renderer.requestExitAndWait();
    }
}
