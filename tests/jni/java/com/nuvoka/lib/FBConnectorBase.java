package com.nuvoka.lib;

// The stand-in of the social connector: device identity and the URL answers.
public class FBConnectorBase {
    private static final FBConnectorBase connector = new FBConnectorBase();

    public static volatile String deviceInfo = "stand-in|17";

    public static Object getActivity() {
        return connector;
    }

    public String getUDID() {
        return "stand-in-udid";
    }

    public String getDeviceInfo() {
        return deviceInfo;
    }

    // A host that fails: the library must clear the exception and carry on.
    public String brokenCall() {
        throw new IllegalStateException("broken on purpose");
    }

    public static native void sendInAppData(String data, int value, int key);
    public static native void sendDataFromURL(String data, int key);
    public static native void sendWebViewData(String data, int key);
}
