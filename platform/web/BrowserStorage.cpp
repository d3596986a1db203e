#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include "platform/engine/SettingsStore.h"

namespace engine {

void KeepInBrowserStorage(SettingsStore& store) {
    // The page coalesces the copies: one runs at a time, and writes meanwhile make one more.
    store.OnDurableWrite([] { EM_ASM({ Module.penstrokeSaveData(); }); });
}

}  // namespace engine
