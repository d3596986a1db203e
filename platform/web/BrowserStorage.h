#pragma once
// The data folder of the web build lives in the page's memory, mounted over the browser's IndexedDB by
// the page (web/pre.js), which loads it before the game starts. This copies it back to IndexedDB after
// every durable write of the settings store, so progress survives a reload or a closed tab.
namespace engine {

class SettingsStore;

void KeepInBrowserStorage(SettingsStore& store);

}  // namespace engine
