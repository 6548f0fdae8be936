package com.nuvoka.lib;

// The store's side of a purchase: its answer goes back through this native entry.
public class QVInAppBase {
    public static native void sendInAppData(String data, int value, int key);
}
