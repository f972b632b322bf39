package com.velquahost;

import java.util.ArrayList;
import java.util.List;

// A host whose plug-in class has the reward callback, the launch method and a query that throws,
// and none of the other methods: the game must fall back to its answers for missing methods.
public final class OpMain {
    public static final List<String> calls = new ArrayList<>();

    private OpMain() {}

    public static native void coinsReward(int coins);

    public static void showLaunchAd() { calls.add("showLaunchAd()"); }

    public static boolean hasIcon() {
        calls.add("hasIcon()");
        throw new IllegalStateException("no icon service");
    }

    // Same name as a real method but another signature: still missing for the game.
    public static void setLevel(String level) { calls.add("setLevel(" + level + ")"); }
}
