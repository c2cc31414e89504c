/*
 * Starts a rescan of the installed add-ons without awaiting it.
 */
#include "content/InstalledModsRefresh.h"

#include "content/InstalledMods.h"
#include "platform/async/Forget.h"

void InstalledModsRefresh::Start() { platform::Forget(InstalledMods::Current().Refresh()); }
