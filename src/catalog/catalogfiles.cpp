/*
 * Defines the catalog globals once for the whole program; names start empty, and the catalog
 * starts as changeable.
 */
#include "catalog/catalogfiles.h"

OpenedFile CurrentCatalog;
OpenedFile DisplayedFile;
OpenedFile PendingCatalog;
OpenedFile SaveAsTarget;
FileLock CatalogLock;
FileIdentity CatalogAsOpened;
bool CatalogViewOnly = false;
char SearchFileName[kNameSize] = {};
char SortFileName[kNameSize] = {};
char DataFileName[kNameSize] = {};
char DemoFileName[kNameSize] = {};
RecordWindow TheRecordWindow;
CatalogRecord SelectedRecord{};
