package org.bubbles.test;

import com.velquahost.OpMain;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Collections;
import java.util.Comparator;
import java.util.concurrent.Callable;
import java.util.stream.Stream;
import org.bubbles.engine.EngineActivity;
import org.bubbles.engine.EngineRenderer;
import org.bubbles.engine.RendererThread;

// The whole life of the game library in this VM, driven as a phone drives it: an activity whose
// UI-thread callbacks go to a renderer thread that makes the context and draws the frames. The
// game launches, taps through the main menu and the map start level 1, reads its tutorial, a touch
// sequence from the UI thread aims and fires a shot, several
// fingers are cancelled, the back key reaches the level, the application is paused and resumed,
// memory runs low, the graphics context is lost and made again, and the library shuts down
// leaving no engine object alive and its store on disk. Arguments: library path, asset folder.
public final class LifeTest {
    private static final int WIDTH = 540;
    private static final int HEIGHT = 960;
    private static final String BUTTON_SOUND = "qam_sound/btn.mp3";

    private static int failures = 0;
    private static EngineActivity activity;
    private static RendererThread renderer;

    private static void expect(Object expected, Object actual, String what) {
        if (!expected.equals(actual)) {
            System.err.println("FAILED " + what + ": expected <" + expected + "> but was <" + actual + ">");
            failures++;
        }
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Path temp = Files.createTempDirectory("bubbles-life");
        try {
            run(temp, args[1]);
        } finally {
            deleteTree(temp);
        }
        if (failures != 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("library life: all checks passed");
    }

    // Draws frames and waits until they and everything queued before them are done.
    private static void frames(int count) throws InterruptedException {
        renderer.requestRender(count);
        renderer.waitUntilIdle();
    }

    // Runs a probe on the renderer thread, between frames, and returns what it found.
    private static <T> T onRenderer(Callable<T> probe) throws InterruptedException {
        Object[] result = new Object[1];
        renderer.queueEvent(() -> {
            try {
                result[0] = probe.call();
            } catch (Exception e) {
                result[0] = e;
            }
        });
        renderer.waitUntilIdle();
        @SuppressWarnings("unchecked")
        T value = (T) result[0];
        return value;
    }

    // Sends touch events from a thread of their own, as the phone's UI thread sends them.
    private static void fromUiThread(Runnable events) throws InterruptedException {
        Thread ui = new Thread(events, "ui");
        ui.start();
        ui.join();
    }

    // A finger down and, a frame later, up at a design point.
    private static void tap(float x, float y) throws InterruptedException {
        final float[] at = onRenderer(() -> LifeProbe.pixelOf(x, y));
        final int[] ids = {0};
        final float[] xs = {at[0]};
        final float[] ys = {at[1]};
        fromUiThread(() -> activity.onTouchEvent(EngineActivity.ACTION_DOWN, 0, ids, xs, ys));
        frames(1);
        fromUiThread(() -> activity.onTouchEvent(EngineActivity.ACTION_UP, 0, ids, xs, ys));
        frames(1);
    }

    private static void run(Path temp, String assets) throws Exception {
        LifeProbe.prepare(temp.resolve("store.sqlite").toString(), assets);
        activity = new EngineActivity(WIDTH, HEIGHT);
        renderer = activity.renderer();

        frames(2);
        expect("[showLaunchAd(), callOnRewardAwaken()]", OpMain.calls.subList(0, 2).toString(),
            "first host calls of the launch");
        expect("playing", onRenderer(LifeProbe::music), "music after the launch");

        // As a player: play on the main menu, level 1 on the map, then the loading screen.
        frames(30);
        tap(360, 560);
        frames(30);
        tap(360, 985);
        for (int i = 0; i < 90 && !onRenderer(LifeProbe::playable); i++) frames(10);
        expect(true, onRenderer(LifeProbe::playable), "level 1 playable");
        frames(60);  // the launcher settles

        // Level 1's tutorial: "Next" on its two picture pages; its finger page lets the shot through.
        tap(360, 470);
        frames(30);
        tap(360, 470);
        frames(30);

        // One finger aims at the lowest bubble and lifts: the shot flies and lands in a cell.
        final float[] aim = onRenderer(LifeProbe::aimPixel);
        final int shots = onRenderer(LifeProbe::shotsLeft);
        fromUiThread(() -> {
            activity.onTouchEvent(EngineActivity.ACTION_DOWN, 0, new int[] {0}, new float[] {aim[0]},
                new float[] {aim[1] + 30});
            activity.onTouchEvent(EngineActivity.ACTION_MOVE, 0, new int[] {0}, new float[] {aim[0]},
                new float[] {aim[1]});
            activity.onTouchEvent(EngineActivity.ACTION_UP, 0, new int[] {0}, new float[] {aim[0]},
                new float[] {aim[1]});
        });
        frames(1);
        expect(shots - 1, onRenderer(LifeProbe::shotsLeft), "shots after firing");
        expect("flying", onRenderer(LifeProbe::shot), "the shot after firing");
        for (int i = 0; i < 180 && onRenderer(LifeProbe::shot).equals("flying"); i++) frames(1);
        String landed = onRenderer(LifeProbe::shot);
        expect(true, landed.startsWith("landed "), "the shot landed in a cell (" + landed + ")");
        frames(120);

        // Two fingers down, moved and cancelled: nothing is fired.
        fromUiThread(() -> {
            activity.onTouchEvent(EngineActivity.ACTION_DOWN, 0, new int[] {0}, new float[] {aim[0]},
                new float[] {aim[1]});
            activity.onTouchEvent(EngineActivity.ACTION_POINTER_DOWN, 1, new int[] {0, 1},
                new float[] {aim[0], 40}, new float[] {aim[1], 40});
            activity.onTouchEvent(EngineActivity.ACTION_MOVE, 0, new int[] {0, 1}, new float[] {aim[0] + 20, 60},
                new float[] {aim[1], 60});
            activity.onTouchEvent(EngineActivity.ACTION_CANCEL, 0, new int[] {0, 1},
                new float[] {aim[0] + 20, 60}, new float[] {aim[1], 60});
        });
        // Lists that do not match are refused (logged), whoever sends them.
        EngineRenderer.nativeTouchesMove(new int[] {0, 1}, new float[] {1}, new float[] {1, 2});
        EngineRenderer.nativeTouchesCancel(null, null, null);
        frames(30);
        expect(shots - 1, onRenderer(LifeProbe::shotsLeft), "shots after cancelled fingers");
        expect(false, onRenderer(LifeProbe::shot).equals("flying"), "nothing flies after cancelled fingers");

        // The back key goes to the level (its button sound); other keys stay the host's.
        final int buttonSounds = onRenderer(() -> LifeProbe.effectsPlayed(BUTTON_SOUND));
        expect(true, activity.onKeyDown(EngineRenderer.KEYCODE_BACK), "the engine takes the back key");
        expect(false, activity.onKeyDown(24), "the engine leaves the volume key");
        frames(1);
        expect(buttonSounds + 1, onRenderer(() -> LifeProbe.effectsPlayed(BUTTON_SOUND)), "back key heard");

        // Pause and resume with the context kept: the handlers run once each, in order.
        final long stepped = onRenderer(LifeProbe::framesStepped);
        activity.onPause();
        frames(5);
        expect(stepped, onRenderer(LifeProbe::framesStepped), "frames stepped while paused");
        expect("paused", onRenderer(LifeProbe::music), "music in the background");
        expect(false, onRenderer(LifeProbe::animating), "frame loop in the background");
        expect("applicationDidEnterBackground", onRenderer(LifeProbe::lifecycleNotices), "background notice");
        expect(false, OpMain.calls.contains("getcoins()"), "coins asked for before the foreground");
        activity.onResume();
        frames(1);
        expect("playing", onRenderer(LifeProbe::music), "music in the foreground");
        expect(true, onRenderer(LifeProbe::animating), "frame loop in the foreground");
        expect("applicationDidEnterBackground applicationWillEnterForeground", onRenderer(LifeProbe::lifecycleNotices),
            "lifecycle notices");
        expect(1, Collections.frequency(OpMain.calls, "getcoins()"), "coins asked for on the foreground");
        expect(0, onRenderer(LifeProbe::foregroundNotices), "context notices while it was kept");

        // Memory runs low (said on the UI thread): the game plays on.
        final long beforeLowMemory = onRenderer(LifeProbe::framesStepped);
        activity.onLowMemory();
        frames(2);
        expect(beforeLowMemory + 2, onRenderer(LifeProbe::framesStepped), "frames after low memory");

        // The context is lost over a pause and made again: no second launch, pictures uploaded again.
        expect(true, onRenderer(LifeProbe::watchTexture), "a picture of the level was uploaded");
        renderer.setKeepContextOnPause(false);
        activity.onPause();
        activity.onResume();
        frames(2);
        expect(1, onRenderer(LifeProbe::foregroundNotices), "context notices after the loss");
        expect("released, uploaded", onRenderer(LifeProbe::watchedTexture), "the picture after the loss");
        expect(1, Collections.frequency(OpMain.calls, "showLaunchAd()"), "launches");
        expect(shots - 1, onRenderer(LifeProbe::shotsLeft), "shots after the context came back");

        // A new surface size: the level goes on.
        final long beforeResize = onRenderer(LifeProbe::framesStepped);
        activity.onSurfaceChanged(WIDTH * 2, HEIGHT * 2);
        frames(2);
        expect(beforeResize + 2, onRenderer(LifeProbe::framesStepped), "frames after a new surface size");

        activity.onDestroy();
        expect(0L, LifeProbe.liveObjects(), "engine objects alive after the shutdown");
        expect("FIRST_TIME_VALUE=true MUSIC_VOLUME_PERCENT=50 GAME_RESURRECTION=0", LifeProbe.storedValues(),
            "the store after the shutdown");
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
