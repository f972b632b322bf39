package org.bubbles.test;

import com.common.utils.UmengEvent;
import com.velquahost.OpMain;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;
import org.bubbles.engine.EngineRenderer;

// Loads the game's native library into this VM, drives the host bridge through JNI and checks what
// the host classes received and what came back. Arguments: library path, "full" or "missing"
// (which host classes are on the class path), asset folder.
public final class HostBridgeTest {
    static native String setUp(String storePath, String assetDir);
    static native String runOperations();
    static native int coinsRewardSeen();
    static native int freeCoinLayers();
    static native void requestContinue();
    static native boolean continueRequested();
    static native int continues();
    static native void stepFrame();
    static native String frameSize();
    static native int applicationsCreated();
    static native int foregroundNotices();
    static native void tearDown();

    private static int failures = 0;

    private static void expect(Object expected, Object actual, String what) {
        if (!expected.equals(actual)) {
            System.err.println("FAILED " + what + ": expected <" + expected + "> but was <" + actual + ">");
            failures++;
        }
    }

    private static final List<String> ALL_HOST_CALLS = Arrays.asList(
        "showLaunchAd()", "callOnRewardAwaken()", "callStartRewardAwaken()", "getcoins()", "setcoins()",
        "callIsVideoReady()", "callVideoPlay()", "callOferrwallPlay()", "hasOffer()", "GiftAdAvailable()",
        "showGiftAd()", "isNativeAdsAvailable(PAGE_PAUSE)", "isNativeAdsAvailable(PAGE_FAIL)",
        "gameResultAd(PAGE_SUCCESS,0.25,1)", "hiddenNativeAd()", "showNativeAdByUp(720,1280)", "hiddenBanner()",
        "hasIcon()", "showIcon(0.1,0.1,0.75,0.66)", "clickIcon()", "hiddenIcon()", "callViewInMarket()",
        "callShare()", "callOnBackPressed()", "setLevel(12)", "statisticalWindowEvent(PRE_CLICK_VIDEO)");

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        final boolean full = args[1].equals("full");
        Path temp = Files.createTempDirectory("bubbles-jvm");
        try {
            run(full, temp, args[2]);
        } finally {
            tearDown();
            deleteTree(temp);
        }
        if (failures != 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("host bridge (" + args[1] + "): all checks passed");
    }

    private static void run(boolean full, Path temp, String assets) throws Exception {
        expect("", setUp(temp.resolve("store.sqlite").toString(), assets), "set-up");
        EngineRenderer.nativeInit(1080, 1920);
        expect("1080x1920", frameSize(), "frame size from the surface");
        expect(1, applicationsCreated(), "applications after the first renderer init");

        String results = runOperations();
        if (full) {
            expect("callIsVideoReady=1 isVideoReady=1 hasOffer=1 GiftAdAvailable=0 nativePause=1 nativeFail=0"
                       + " hasIcon=1 back=1 onEvent=7",
                results, "answers of a full host");
            expect(ALL_HOST_CALLS, OpMain.calls, "calls received by the plug-in class");
            expect(Arrays.asList("onEvent(into_level,level_id,3)"), UmengEvent.calls, "analytics events");
        } else {
            expect("callIsVideoReady=0 isVideoReady=0 hasOffer=0 GiftAdAvailable=1 nativePause=0 nativeFail=0"
                       + " hasIcon=0 back=0 onEvent=0",
                results, "answers of a host without the methods");
            expect(Arrays.asList("showLaunchAd()", "hasIcon()"), OpMain.calls,
                "calls received by the reduced plug-in class");
        }

        // A reward on the engine's thread arrives at once and shows a free-coin layer.
        OpMain.coinsReward(75);
        expect(75, coinsRewardSeen(), "reward on the engine thread");
        expect(1, freeCoinLayers(), "free-coin layers after the first reward");

        // A reward from another thread waits for the next frame.
        Thread other = new Thread(() -> OpMain.coinsReward(40));
        other.start();
        other.join();
        expect(75, coinsRewardSeen(), "reward from another thread before the next frame");
        stepFrame();
        expect(40, coinsRewardSeen(), "reward from another thread after the next frame");
        expect(2, freeCoinLayers(), "free-coin layers after the second reward");

        // With a continue requested, the reward continues the running level instead.
        requestContinue();
        OpMain.coinsReward(10);
        expect(1, continues(), "continues");
        expect(false, continueRequested(), "continue request after the reward");
        expect(40, coinsRewardSeen(), "coins after a continue");

        // The graphics context came back: no second application, one foreground notice.
        EngineRenderer.nativeInit(1080, 1920);
        expect(1, applicationsCreated(), "applications after a second renderer init");
        expect(1, foregroundNotices(), "foreground notices");
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
