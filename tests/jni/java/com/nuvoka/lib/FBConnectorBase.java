package com.nuvoka.lib;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

// The stand-in of the social connector: device identity, the URL answers and the social network,
// which records each request and answers it from its own thread through the native entries.
public class FBConnectorBase {
    private static final FBConnectorBase connector = new FBConnectorBase();
    private static final List<String> calls = new ArrayList<>();
    private static final ExecutorService sdk = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "host-social");
        t.setDaemon(true);
        return t;
    });

    // What the social network answers; tests set these.
    public static volatile String loginAnswer = "{\"error\":0,\"user\":{\"id\":\"1000777\",\"name\":\"Ann\"}}";
    public static volatile String[] listPieces = {};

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

    private static void record(String call) {
        synchronized (calls) {
            calls.add(call);
        }
    }

    public static void clearCalls() {
        synchronized (calls) {
            calls.clear();
        }
    }

    public static String[] calls() {
        synchronized (calls) {
            return calls.toArray(new String[0]);
        }
    }

    // Waits until every answer queued so far has been handed to the library.
    public static void drain() throws Exception {
        sdk.submit(() -> {}).get();
    }

    private static void streamList(int key) {
        String[] pieces = listPieces;
        sdk.execute(() -> {
            sendFBArrayData("start", key);
            for (String p : pieces) sendFBArrayData(p, key);
            sendFBArrayData("end", key);
        });
    }

    public void fb_login(int key) {
        record("fb_login|" + key);
        String answer = loginAnswer;
        sdk.execute(() -> sendFBLoginInfo(answer, key));
    }

    public void fb_logout() { record("fb_logout"); }

    public void fb_getscores(String appId, String userId, int key) {
        record("fb_getscores|" + appId + "|" + userId + "|" + key);
        streamList(key);
    }

    public void fb_getrequest(String userId, int key) {
        record("fb_getrequest|" + userId + "|" + key);
        streamList(key);
    }

    public void fb_removeRequest(String requestId, int key) {
        record("fb_removeRequest|" + requestId + "|" + key);
        sdk.execute(() -> sendFBSingleData("{\"error\":0}", key));
    }

    public void fb_sendRequest(String friendId, String message, String data, int key) {
        record("fb_sendRequest|" + friendId + "|" + message + "|" + data + "|" + key);
        sdk.execute(() -> sendFBSingleData("{\"error\":0,\"id\":\"" + friendId + "\"}", key));
    }

    public void fb_sendInvite(String friendId, String appName, String message, String text4, String text5, int key) {
        record("fb_sendInvite|" + friendId + "|" + appName + "|" + message + "|" + text4 + "|" + text5 + "|" + key);
        sdk.execute(() -> sendFBSingleData("{\"error\":0,\"id\":\"" + friendId + "\"}", key));
    }

    public void fb_sendScore(String userId, int score, int key) {
        record("fb_sendScore|" + userId + "|" + score + "|" + key);
        sdk.execute(() -> sendFBSingleData("{}", key));
    }

    public static native void sendFBSingleData(String json, int key);
    public static native void sendFBArrayData(String piece, int key);
    public static native void sendFBLoginInfo(String json, int key);
    public static native void sendInAppData(String data, int value, int key);
    public static native void sendDataFromURL(String data, int key);
    public static native void sendWebViewData(String data, int key);
}
