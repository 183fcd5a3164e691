#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "resources/stringids.h"
#include "storage/failure.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

// What the pass does to the titles or to the four name fields.
enum class CaseStyle { Unchanged, Normal, Upper };

// The case rules. Each works in place on the text of a field held in
// `width` bytes, up to its NUL (or its last byte when it has none, which
// stays untouched); bytes after the NUL and bytes from 128 on never change.
//
// A capital at the start of each word and small letters elsewhere: a word
// starts at the beginning and after a blank or a printable punctuation
// character, not after a digit. Roman numerals II to IX after a blank are
// put back in capitals, and the letter after the first "Mc" is a capital.
void NormalizeCase(char* field, std::size_t width);
// Small letters a to z become capitals.
void UpperCase(char* field, std::size_t width);

template <std::size_t N>
void NormalizeCase(char (&field)[N]) {
    NormalizeCase(field, N);
}
template <std::size_t N>
void UpperCase(char (&field)[N]) {
    UpperCase(field, N);
}

// Applies the styles to the title and to actors 1 to 3 and the director;
// every other byte stays as it is.
void TranslateRecordCase(CatalogRecord& record, CaseStyle titles, CaseStyle names);

// The same styles applied to the records of the pending deletions, which
// name their catalog record byte for byte and must go on naming it once the
// catalog has been translated. Additions are left as they were entered.
void TranslatePendingDeletions(TransactionNode* list, CaseStyle titles, CaseStyle names);

// The files of one pass.
struct CaseFileNames {
    std::string catalog;
    std::string newFile;     // written until it is complete
    std::string backupFile;  // where the previous catalog is kept
    // The catalog as this program last opened or wrote it; one that is no
    // longer that file holds changes made elsewhere and is not rewritten.
    std::optional<FileIdentity> asOpened;
    // When set, the new catalog is locked here before it takes the name, so
    // that no other window can take it first; given back on a failure.
    FileLock* resultLock = nullptr;
};

// The catalog name with its extension replaced by ".new" and ".bak" (or
// these appended when it has none); a name that would be the catalog's own
// gets the extension appended instead, so the catalog is never written over
// or removed as if it were one of them.
CaseFileNames CaseTranslationFileNames(const std::string& catalog);

enum class CaseOutcome {
    Replaced,     // the translated catalog bears the catalog's name
    Unconfirmed,  // it does, but the folder could not be flushed
    Failed,       // the catalog and its backup are as they were
};

// Copies the catalog record by record into the new file with the styles
// applied, then puts it in the catalog's place with the previous catalog as
// the backup. The catalog under its name always holds its old or its new
// complete contents; after a failure the new file is removed, and what
// failed is in `failures`, under IDS_TC_CAPTION (IDS_TC_CHANGED when the
// catalog is not the file `files.asOpened` names). `progress` sees the number
// of records processed after every record.
CaseOutcome TranslateCatalogCase(FileSystem& fs, const CaseFileNames& files, CaseStyle titles,
                                 CaseStyle names, const std::function<void(int)>& progress,
                                 int& processed, Failures& failures);
