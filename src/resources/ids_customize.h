#pragma once

#include "resources/ids_common.h"

// Names of the dialog templates whose control ids follow.
inline constexpr char kCustomizeDescsTemplate[] = "CustomizeDescsBox";

// Control ids of "CustomizeDescsBox".
enum : int {
    IDC_CUST_LIST = 412,
    IDC_CUST_RESTORE_SET = 413,
    IDC_CUST_RECALL_ITEM = 414,
    IDC_CUST_ACCEPT_ITEM = 415,
    IDC_CUST_DESCRIPTION = 416,
    IDC_CUST_ITEM_NUMBER = 417,
    IDC_CUST_RECORD_CODE = 418,
    IDC_CUST_LIST_NAME = 419,
    IDC_CUST_ACCEPT_SET = 500,
};
