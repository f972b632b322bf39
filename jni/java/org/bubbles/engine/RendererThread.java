package org.bubbles.engine;

import java.util.ArrayDeque;

// The renderer's thread, in the shape of a phone's GL thread: it makes the graphics context when
// the surface exists (nativeInit, then nativeOnSurfaceChanged), runs the events other threads
// queue for it (even while paused, as a phone's does), and draws the frames asked for with
// requestRender. Pausing stops the frames; unless the context is kept over a pause, it is lost
// then and made again before the next frame, as on a phone.
public final class RendererThread extends Thread {
    private final Object lock = new Object();
    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private int width;
    private int height;
    private boolean hasContext = false;
    private boolean sizeChanged = true;
    private boolean paused = false;
    private boolean keepContextOnPause = true;
    private boolean exitRequested = false;
    private boolean busy = false;
    private int framesRequested = 0;

    public RendererThread(int width, int height) {
        super("renderer");
        this.width = width;
        this.height = height;
    }

    public void queueEvent(Runnable event) {
        synchronized (lock) {
            events.add(event);
            lock.notifyAll();
        }
    }

    public void requestRender(int frames) {
        synchronized (lock) {
            framesRequested += frames;
            lock.notifyAll();
        }
    }

    public void setKeepContextOnPause(boolean keep) {
        synchronized (lock) {
            keepContextOnPause = keep;
        }
    }

    public void surfaceChanged(int newWidth, int newHeight) {
        synchronized (lock) {
            width = newWidth;
            height = newHeight;
            sizeChanged = true;
            lock.notifyAll();
        }
    }

    public void onPause() {
        synchronized (lock) {
            paused = true;
            if (!keepContextOnPause) hasContext = false;
            lock.notifyAll();
        }
    }

    public void onResume() {
        synchronized (lock) {
            paused = false;
            lock.notifyAll();
        }
    }

    // Waits until every queued event has run and every frame asked for is drawn (frames asked
    // for while paused wait for the resume).
    public void waitUntilIdle() throws InterruptedException {
        synchronized (lock) {
            while (busy || !events.isEmpty() || (framesRequested > 0 && !paused)) lock.wait();
        }
    }

    // Runs the events still queued, then ends the thread.
    public void requestExitAndWait() throws InterruptedException {
        synchronized (lock) {
            exitRequested = true;
            lock.notifyAll();
        }
        join();
    }

    @Override
    public void run() {
        try {
            loop();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private void loop() throws InterruptedException {
        while (true) {
            Runnable event = null;
            boolean makeContext = false;
            boolean changeSize = false;
            int w;
            int h;
            synchronized (lock) {
                busy = false;
                lock.notifyAll();
                while (true) {
                    if (!events.isEmpty()) {
                        event = events.poll();
                        break;
                    }
                    if (exitRequested) return;
                    if (!paused && framesRequested > 0) {
                        framesRequested--;
                        makeContext = !hasContext;
                        changeSize = makeContext || sizeChanged;
                        hasContext = true;
                        sizeChanged = false;
                        break;
                    }
                    lock.wait();
                }
                busy = true;
                w = width;
                h = height;
            }
            if (event != null) {
                event.run();
                continue;
            }
            if (makeContext) EngineRenderer.nativeInit(w, h);
            if (changeSize) EngineRenderer.nativeOnSurfaceChanged(w, h);
            EngineRenderer.nativeRender();
        }
    }
}
