/*
 * Maps the name of a dialog template to the number of its help topic through one fixed table.
 * HelpContextOfDialog searches the table from the top and gives 0 for a null name or one that has
 * no row, so a new dialog has no topic until it is entered here.
 */
#include "resources/dialoghelp.h"

#include <cstring>

#include "resources/ids_about.h"
#include "resources/ids_acd.h"
#include "resources/ids_convert.h"
#include "resources/ids_csv.h"
#include "resources/ids_customize.h"
#include "resources/ids_fields.h"
#include "resources/ids_files.h"
#include "resources/ids_labels.h"
#include "resources/ids_loans.h"
#include "resources/ids_printing.h"
#include "resources/ids_search.h"
#include "resources/ids_statistics.h"
#include "resources/ids_translatecase.h"
#include "resources/ids_update.h"
#include "resources/ids_view.h"
#include "resources/ids_wholecat.h"

namespace {

struct DialogContext {
    const char* templateName;
    int context;
};

// Dialogs that belong to one command share its number: the print box and the abort box both have
// 106, and the box that saves the statistics as a picture has the 403 of the statistics box.
const DialogContext kDialogContexts[] = {
    {kNewFileTemplate, 101},
    {kOpenTemplate, 102},
    {kSaveAsTemplate, 104},
    {kUpdateTemplate, 105},
    {kPrintFileTemplate, 106},
    {kAbortTemplate, 106},
    {kPrinterSetupTemplate, 107},
    {kPageSetupTemplate, 107},
    {kTranslateCaseTemplate, 108},
    {kFileConvertTemplate, 109},
    {kFileConvertOldFileTemplate, 109},
    {kFileConvertNewFileTemplate, 109},
    {kExportCsvTemplate, 111},
    {kImportCsvFileTemplate, 112},
    {kImportCsvTemplate, 112},
    {kStatisticsTemplate, 403},
    {kLendTemplate, 404},
    {kSavePngTemplate, 403},
    {kExportCsvOptionsTemplate, 111},
    {kACDTemplate, 300},
    {kReviewTemplate, 303},
    {kTitleTemplate, 304},
    {kYearTemplate, 304},
    {kActorTemplate, 304},
    {kDirectorTemplate, 304},
    {kCassetteTemplate, 304},
    {kIndexTemplate, 304},
    {kLengthTemplate, 304},
    {kCommentTextTemplate, 304},
    {kSubjectTemplate, 304},
    {kFormTemplate, 304},
    {kRatingTemplate, 304},
    {kMPAATemplate, 304},
    {kColorTemplate, 304},
    {kSoundTemplate, 304},
    {kFormatTemplate, 304},
    {kWholeCatTemplate, 400},
    {kSearchTemplate, 401},
    {kCommentSearchTemplate, 401},
    {kCustomizeDescsTemplate, 510},
    {kAboutTemplate, 602},
    {kAuthorTemplate, 603},
    {kMemoryTemplate, 700},
    {kDisplayTemplate, 701},
    {kClientAreaTemplate, 702},
    {kLabelSortTemplate, 800},
    {kPrintLabelsTemplate, 800},
    {kShowRecordTemplate, 205},
};

}  // namespace

int HelpContextOfDialog(const char* templateName) {
    if (!templateName) return 0;
    // The names are compared by their text, not their address, so a caller may pass its own copy
    // of a name. The first matching row decides, so a second row for the same template would have
    // no effect.
    for (const DialogContext& d : kDialogContexts)
        if (std::strcmp(d.templateName, templateName) == 0) return d.context;
    return 0;
}
