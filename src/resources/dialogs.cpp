/*
 * Gathers the dialog templates defined across the program into one index and finds them by name.
 * Templates builds the index at its first use, and look-ups, the full list and later additions all
 * work on that same vector. It holds pointers only, so a template must stay alive and in place
 * once it is listed.
 */
#include "resources/dialogs.h"

#include <cstring>

// A const object is local to its file in C++ unless declared extern, so the definitions need an
// extern declaration as well.
extern const DialogTemplate kShowRecordBox;
extern const DialogTemplate kACDBox;
extern const DialogTemplate kUpdateBox;
extern const DialogTemplate kReviewBox;
extern const DialogTemplate kWholeCatBox;
extern const DialogTemplate kSearchBox;
extern const DialogTemplate kCustomizeDescsBox;
extern const DialogTemplate kTranslateCaseBox;
extern const DialogTemplate kImportCsvBox;
extern const DialogTemplate kStatisticsBox;
extern const DialogTemplate kLendBox;
extern const DialogTemplate kExportCsvOptionsBox;
const std::vector<DialogTemplate>& FieldDialogTemplates();
const std::vector<DialogTemplate>& FileDialogTemplates();
const std::vector<DialogTemplate>& ConvertDialogTemplates();
const std::vector<DialogTemplate>& AboutDialogTemplates();
const std::vector<DialogTemplate>& PrintingDialogTemplates();
const std::vector<DialogTemplate>& LabelDialogTemplates();

namespace {

std::vector<const DialogTemplate*>& Templates() {
    // Program-wide: the index of every template, built at the first look-up.
    static std::vector<const DialogTemplate*> templates = [] {
        std::vector<const DialogTemplate*> all = {
            &kShowRecordBox,     &kACDBox,          &kUpdateBox, &kReviewBox, &kWholeCatBox,
            &kCustomizeDescsBox, &kTranslateCaseBox};
        all.push_back(&kSearchBox);
        all.push_back(&kImportCsvBox);
        all.push_back(&kStatisticsBox);
        all.push_back(&kLendBox);
        all.push_back(&kExportCsvOptionsBox);
        // The loop variable must stay a reference: the address of a copy would dangle after each
        // step.
        for (const DialogTemplate& t : FieldDialogTemplates()) all.push_back(&t);
        for (const DialogTemplate& t : FileDialogTemplates()) all.push_back(&t);
        for (const DialogTemplate& t : ConvertDialogTemplates()) all.push_back(&t);
        for (const DialogTemplate& t : AboutDialogTemplates()) all.push_back(&t);
        for (const DialogTemplate& t : PrintingDialogTemplates()) all.push_back(&t);
        for (const DialogTemplate& t : LabelDialogTemplates()) all.push_back(&t);
        return all;
    }();
    return templates;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(const char* name) {
    if (!name) return nullptr;
    for (const DialogTemplate* t : Templates())
        if (t->name == name) return t;
    return nullptr;
}

const std::vector<const DialogTemplate*>& AllDialogTemplates() { return Templates(); }

// A null pointer or a name already listed is ignored, so a template added later cannot replace an
// earlier one. Adding may move the vector's storage, so do not add while looping over
// AllDialogTemplates.
void AddDialogTemplate(const DialogTemplate* dialog) {
    if (dialog && !FindDialogTemplate(dialog->name.c_str())) Templates().push_back(dialog);
}
