#include "catalog/catalogfiles.h"

OpenedFile CurrentCatalog;
OpenedFile DisplayedFile;
OpenedFile PendingCatalog;
OpenedFile SaveAsTarget;
char SearchFileName[kNameSize] = {};
char SortFileName[kNameSize] = {};
char DataFileName[kNameSize] = {};
char DemoFileName[kNameSize] = {};
RecordWindow TheRecordWindow;
CatalogRecord SelectedRecord{};
