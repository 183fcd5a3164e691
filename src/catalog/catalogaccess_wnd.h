#pragma once

#include <string>

#include "catalog/catalogfiles.h"
#include "platform/types.h"
#include "resources/stringids.h"
#include "storage/filelock.h"

// Whether this window may change a catalog it is about to open.
enum class CatalogClaim { Writable, ViewOnly, Cancelled };

// Takes the lock of the catalog `path` into `lock`, or finds it held by
// this window already (in the session's CatalogLock) when it is the current catalog.
// When another window holds it, asks whether to open it for viewing only.
// A catalog that cannot be locked for another reason (not there yet, a
// file system without locks) is writable, as it was before locks.
CatalogClaim ClaimCatalog(HWND owner, const CatalogSession& session, const std::string& path,
                          FileLock& lock);
// Makes a claim the current catalog's once it has become current: the
// lock taken moves to CatalogLock and `lock` keeps the one given up, for
// the caller to release; the catalog is remembered as it is now, and the
// menu shows what may be done with it.
void TakeCatalogClaim(HWND main, CatalogClaim claim, FileLock& lock);
// After this program rewrote the current catalog: the lock moves to the
// new file under its name, which is remembered as it is now. `taken` is
// the new file's lock when it was locked before it took the name; it keeps
// the old file's, for the caller to release.
void CatalogRewritten(HWND main, FileLock& taken);
// The same when the new file was not locked before it took the name.
void CatalogRewritten(HWND main);
// Grays the commands that change the catalog while it is view only, and
// shows why in the menu bar; enables them otherwise.
void ShowCatalogAccess(HWND main);
// Closing the catalog gives its lock back.
void ReleaseCatalog(CatalogSession& session);
