package com.nuvoka.lib;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

// The stand-in of the phone's activity. It records what the game asks and answers the way a phone
// host does: from its own UI thread, through the native entries, some time after the request.
public class QVActivityBase {
    private static final QVActivityBase activity = new QVActivityBase();
    private static final List<String> calls = new ArrayList<>();
    private static final ExecutorService ui = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "host-ui");
        t.setDaemon(true);
        return t;
    });

    // What the host answers; tests set these.
    public static volatile String priceAnswer = "";
    public static volatile int purchaseValue = 1;
    // The product id the store answers with; null: the one that was asked for.
    public static volatile String purchaseData = null;

    public static Object getActivity() {
        return activity;
    }

    // The game's library, loaded the way an activity loads it.
    public static void load(String path) {
        System.load(path);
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

    // Presses a button of the dialog of that tag on the UI thread; returns once the host has handed
    // the answer to the library.
    public static void press(int tag, int button) throws Exception {
        ui.submit(() -> alertAction(tag, button)).get();
    }

    // Waits until every answer queued so far has been handed to the library.
    public static void drain() throws Exception {
        ui.submit(() -> {}).get();
    }

    public void setAD() { record("setAD"); }
    public void hideAdmob() { record("hideAdmob"); }
    public void showReview() { record("showReview"); }
    public void showMoreApps() { record("showMoreApps"); }
    public void openApp(String packageId) { record("openApp|" + packageId); }

    public void buyItem(String productId, int key) {
        record("buyItem|" + productId + "|" + key);
        int value = purchaseValue;
        String data = purchaseData != null ? purchaseData : productId;
        ui.execute(() -> QVInAppBase.sendInAppData(data, value, key));
    }

    public String getPrice(String productIds) {
        record("getPrice|" + productIds);
        return priceAnswer;
    }

    public void addSingleDialog(String title, String message, String button, int tag) {
        record("addSingleDialog|" + title + "|" + message + "|" + button + "|" + tag);
    }

    public void addDoubleDialog(String title, String message, String button1, String button2, int tag) {
        record("addDoubleDialog|" + title + "|" + message + "|" + button1 + "|" + button2 + "|" + tag);
    }

    public static native void alertAction(int tag, int button);
}
