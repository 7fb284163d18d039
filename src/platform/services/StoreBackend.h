#pragma once
// The store's backend, chosen at build time: the SQLite file on native builds,
// the browser's storage on the web. Both offer Open(path, entries), Close,
// IsOpen, Path, Put, Erase and EraseAll, so that Store (cache, typed reads,
// warnings) is one class over either.
#if defined(SUDSRUN_STORE_BROWSER)
#include "platform/services/StoreBrowser.h"
namespace eng {
using StoreBackend = StoreBrowser;
}
#else
#include "platform/services/StoreFile.h"
namespace eng {
using StoreBackend = StoreFile;
}
#endif
