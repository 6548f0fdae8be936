package com.nuvoka.lib;

// The stand-in of the host's GL renderer. A phone's GL thread calls into the library when its
// surface is ready, once per frame, for each finger, for the back key and around the app's pause
// and resume; touch positions are in pixels from the top-left corner. Whoever calls these is the
// GL thread, which is the game's rendering thread.
public class QVRenderer {
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native void nativeOnBack();
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    public static void onSurfaceCreated(int width, int height) {
        nativeInit(width, height);
    }

    public static void onDrawFrame() {
        nativeRender();
    }

    // A finger down and up again at one place, between two frames.
    public static void tap(int id, float x, float y) {
        nativeTouchesBegin(id, x, y);
        nativeTouchesEnd(id, x, y);
    }
}
