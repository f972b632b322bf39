package com.velquahost;

import java.util.ArrayList;
import java.util.List;

// Stands in for the host's plug-in class: records each call with its arguments and answers the
// queries with the values a test sets.
public final class OpMain {
    public static final List<String> calls = new ArrayList<>();
    public static boolean videoReady = true;
    public static boolean offer = true;
    public static boolean giftAd = false;
    public static String nativeAdPage = "PAGE_PAUSE";
    public static boolean icon = true;
    public static boolean backHandled = true;

    private OpMain() {}

    public static native void coinsReward(int coins);

    private static void record(String call) {
        calls.add(call);
    }

    public static void showLaunchAd() { record("showLaunchAd()"); }
    public static void callOnRewardAwaken() { record("callOnRewardAwaken()"); }
    public static void callStartRewardAwaken() { record("callStartRewardAwaken()"); }
    public static void getcoins() { record("getcoins()"); }
    public static void setcoins() { record("setcoins()"); }
    public static boolean callIsVideoReady() { record("callIsVideoReady()"); return videoReady; }
    public static void callVideoPlay() { record("callVideoPlay()"); }
    public static void callOferrwallPlay() { record("callOferrwallPlay()"); }
    public static boolean hasOffer() { record("hasOffer()"); return offer; }
    public static boolean GiftAdAvailable() { record("GiftAdAvailable()"); return giftAd; }
    public static void showGiftAd() { record("showGiftAd()"); }
    public static boolean isNativeAdsAvailable(String page) {
        record("isNativeAdsAvailable(" + page + ")");
        return page.equals(nativeAdPage);
    }
    public static void gameResultAd(String page, float position, int mode) {
        record("gameResultAd(" + page + "," + position + "," + mode + ")");
    }
    public static void hiddenNativeAd() { record("hiddenNativeAd()"); }
    public static void showNativeAdByUp(int width, int height) {
        record("showNativeAdByUp(" + width + "," + height + ")");
    }
    public static void hiddenBanner() { record("hiddenBanner()"); }
    public static boolean hasIcon() { record("hasIcon()"); return icon; }
    public static void showIcon(float x, float y, float w, float h) {
        record("showIcon(" + x + "," + y + "," + w + "," + h + ")");
    }
    public static void clickIcon() { record("clickIcon()"); }
    public static void hiddenIcon() { record("hiddenIcon()"); }
    public static void callViewInMarket() { record("callViewInMarket()"); }
    public static void callShare() { record("callShare()"); }
    public static boolean callOnBackPressed() { record("callOnBackPressed()"); return backHandled; }
    public static void setLevel(int level) { record("setLevel(" + level + ")"); }
    public static void statisticalWindowEvent(String name) { record("statisticalWindowEvent(" + name + ")"); }
}
