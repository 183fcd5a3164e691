#include "resources/dialoghelp.h"

#include <cstring>

#include "resources/ids_printing.h"

namespace {

struct DialogContext {
    const char* templateName;
    int context;
};

const DialogContext kDialogContexts[] = {
    {"NewFileBox", 101},
    {"OpenBox", 102},
    {"SaveAsBox", 104},
    {"UpdateBox", 105},
    {"PrintFileBox", 106},
    {"AbortBox", 106},
    {kPrinterSetupTemplate, 107},
    {kPageSetupTemplate, 107},
    {"TranslateCaseBox", 108},
    {"FileConvertBox", 109},
    {"FileConvertOldFileBox", 109},
    {"FileConvertNewFileBox", 109},
    {"ExportCsvBox", 111},
    {"ImportCsvFileBox", 112},
    {"ImportCsvBox", 112},
    {"StatisticsBox", 403},
    {"SavePngBox", 403},
    {"ExportCsvOptionsBox", 111},
    {"ACDBox", 300},
    {"ReviewBox", 303},
    {"TitleBox", 304},
    {"YearBox", 304},
    {"ActorBox", 304},
    {"DirectorBox", 304},
    {"CassetteBox", 304},
    {"IndexBox", 304},
    {"LengthBox", 304},
    {"CommentTextBox", 304},
    {"SubjectBox", 304},
    {"FormBox", 304},
    {"RatingBox", 304},
    {"MPAABox", 304},
    {"ColorBox", 304},
    {"SoundBox", 304},
    {"FormatBox", 304},
    {"WholeCatBox", 400},
    {"SearchBox", 401},
    {"CommentSearchBox", 401},
    {"CustomizeDescsBox", 510},
    {"AboutBox", 602},
    {"AuthorBox", 603},
    {"MemoryBox", 700},
    {"DisplayBox", 701},
    {"ClientAreaBox", 702},
    {"LabelSortBox", 800},
    {"PrintLabelsBox", 800},
    {"ShowRecordBox", 205},
};

}  // namespace

int HelpContextOfDialog(const char* templateName) {
    if (!templateName) return 0;
    for (const DialogContext& d : kDialogContexts)
        if (std::strcmp(d.templateName, templateName) == 0) return d.context;
    return 0;
}
