/*
 * Creates the selection on first request and wires it to the settings hub and the balance tables
 * once, at creation. The source of the tables sits in a slot that has to be filled before that
 * first request, since an existing object is handed back as it stands. After a reset, the next
 * request asks the hub and the slot afresh.
 */
#include "data/selected_map_data.h"

#include "data/data_storage_hub.h"

namespace {
// Null means not created yet, or dropped by resetShared(); both lead sharedInstance() to build a
// new object.
SelectedMapData* g_selected = nullptr;
}

SelectedMapData* SelectedMapData::sharedInstance() {
  if (!g_selected) {
    // Stored before the wiring below, so a nested sharedInstance() call made while the hub or the
    // tables are being fetched gets this same object, with balance still null, instead of starting
    // a second one.
    g_selected = new SelectedMapData();
    g_selected->hub = DataStorageHub::sharedInstance();
    // With an empty slot, balance stays null, so readers have to allow for that. Filling the slot
    // later does not reach an object that already exists; it takes a resetShared() and a new
    // sharedInstance() call.
    if (BalanceSource source = balanceSource()) g_selected->balance = source();
  }
  return g_selected;
}

// Returns a reference so that the launch can assign the function through it; the same slot is read
// back when the singleton is created.
SelectedMapData::BalanceSource& SelectedMapData::balanceSource() {
  static BalanceSource source = nullptr;
  return source;
}

// Resets the choice to chapter and stage 0 by way of the next new object. The balance slot keeps
// its function, so the new object is wired from the same source. Pointers that callers took
// earlier are not updated and no longer name the singleton.
void SelectedMapData::resetShared() {
  if (g_selected) g_selected->release();
  g_selected = nullptr;
}
