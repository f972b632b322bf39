package com.common.utils;

import java.util.ArrayList;
import java.util.List;

// Stands in for the analytics event class: records each event.
public final class UmengEvent {
    public static final List<String> calls = new ArrayList<>();

    private UmengEvent() {}

    public static int onEvent(String event, String key, int value) {
        calls.add("onEvent(" + event + "," + key + "," + value + ")");
        return 7;
    }
}
