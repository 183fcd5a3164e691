/*
 * Defines the one box for editing a list's descriptions, with the list on the left, the chosen
 * item's details on the right and the buttons for the whole set along the bottom. The item number
 * and record code are static text, so the description is the one field that can be typed in. Their
 * 0 and A are just starting texts, to be replaced through their ids.
 */
#include "resources/dialogs.h"
#include "resources/ids_customize.h"

namespace {
using C = ControlTemplate::Class;
// The first button of each run, Accept Changed Item and Accept Changed Set, adds WS_GROUP_ to
// this. That keeps the item buttons and the set buttons in separate groups.
constexpr unsigned kButton = BS_PUSHBUTTON | WS_TABSTOP_;
}  // namespace

// The descriptions of one list, edited one line at a time. No button is
// the default: Return in the edit accepts the edited item.
extern const DialogTemplate kCustomizeDescsBox = {
    kCustomizeDescsTemplate,
    "Customize Descriptions",
    300,
    210,
    {
        {C::Static, "Customize Descriptions", -1, 8, 6, 284, 10, SS_CENTER},
        {C::Static, "", IDC_CUST_LIST_NAME, 8, 18, 284, 10, SS_CENTER},
        {C::ListBox, "", IDC_CUST_LIST, 8, 32, 104, 150,
         LBS_NOTIFY | WS_BORDER_ | WS_VSCROLL_ | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Edit Description", -1, 120, 30, 172, 104, BS_GROUPBOX},
        {C::Static, "Item Number:", -1, 128, 44, 64, 10, SS_LEFT},
        {C::Static, "0", IDC_CUST_ITEM_NUMBER, 196, 44, 24, 10, SS_RIGHT},
        {C::Static, "Record Code:", -1, 128, 58, 64, 10, SS_LEFT},
        {C::Static, "A", IDC_CUST_RECORD_CODE, 196, 58, 24, 10, SS_RIGHT | SS_PREFIX},
        {C::Static, "Description:", -1, 128, 76, 48, 10, SS_LEFT},
        {C::Edit, "", IDC_CUST_DESCRIPTION, 178, 74, 106, 12,
         WS_BORDER_ | ES_AUTOHSCROLL | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Accept Changed Item", IDC_CUST_ACCEPT_ITEM, 128, 94, 156, 14,
         kButton | WS_GROUP_},
        {C::Button, "Recall Default Item", IDC_CUST_RECALL_ITEM, 128, 112, 156, 14, kButton},
        {C::Static,
         "Click an item in the list to edit it. Accept Changed Set installs a new custom "
         "set; Restore deletes an existing custom set and restores the default descriptions.",
         -1, 120, 140, 172, 42, SS_LEFT},
        {C::Button, "Accept Changed Set", IDC_CUST_ACCEPT_SET, 8, 188, 92, 14, kButton | WS_GROUP_},
        {C::Button, "Restore Default Description Set", IDC_CUST_RESTORE_SET, 106, 188, 134, 14,
         kButton},
        {C::Button, "Cancel", IDCANCEL, 246, 188, 46, 14, kButton},
    },
};
