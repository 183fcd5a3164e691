#include "files/translatecase.h"

#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "storage/recordstream.h"
#include "storage/replacefile.h"
#include "transactions/update.h"

namespace {

// The seven-bit classes of the rules; bytes from 128 on belong to none.
bool IsSmall(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(unsigned char c) { return IsSmall(c) || IsCapital(c); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsPunctuation(unsigned char c) { return c >= 33 && c <= 126 && !IsLetter(c) && !IsDigit(c); }
// Only the space counts as a blank here, not a tab.
bool StartsWord(unsigned char c) { return c == ' ' || IsPunctuation(c); }

char ToCapital(char c) { return static_cast<char>(c - 'a' + 'A'); }
char ToSmall(char c) { return static_cast<char>(c - 'A' + 'a'); }

struct NumeralFix {
    std::string_view pattern;
    std::string_view fixed;
};
constexpr NumeralFix kNumerals[] = {
    {" Ii", " II"},   {" Iii", " III"},   {" Iv", " IV"}, {" Vi", " VI"},
    {" Vii", " VII"}, {" Viii", " VIII"}, {" Ix", " IX"},
};

// Each fix looks at the first occurrence of its pattern only, and changes it
// when no letter follows; the text ends at `n` as if a NUL were there.
void FixNumeralsAndMc(char* text, std::size_t n) {
    std::string_view view(text, n);
    for (const NumeralFix& f : kNumerals) {
        std::size_t at = view.find(f.pattern);
        if (at == std::string_view::npos) continue;
        std::size_t after = at + f.pattern.size();
        if (after < n && IsLetter(static_cast<unsigned char>(text[after]))) continue;
        std::memcpy(text + at, f.fixed.data(), f.fixed.size());
    }
    std::size_t at = view.find("Mc");
    if (at != std::string_view::npos && at + 2 < n &&
        IsSmall(static_cast<unsigned char>(text[at + 2])))
        text[at + 2] = ToCapital(text[at + 2]);
}

void Apply(CaseStyle style, char* field, std::size_t width) {
    switch (style) {
    case CaseStyle::Unchanged: break;
    case CaseStyle::Normal: NormalizeCase(field, width); break;
    case CaseStyle::Upper: UpperCase(field, width); break;
    }
}

}  // namespace

void NormalizeCase(char* field, std::size_t width) {
    const std::size_t n = FieldText(field, width).size();
    // The position of the NUL is visited too, so that a numeral at the very
    // end is fixed once its last letter has been made small.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == 0) {
            if (n > 0 && IsSmall(static_cast<unsigned char>(field[0])))
                field[0] = ToCapital(field[0]);
            continue;
        }
        if (i < n) {
            unsigned char before = static_cast<unsigned char>(field[i - 1]);
            unsigned char c = static_cast<unsigned char>(field[i]);
            if (StartsWord(before)) {
                if (IsSmall(c)) field[i] = ToCapital(field[i]);
            } else if (IsCapital(c)) {
                field[i] = ToSmall(field[i]);
            }
        }
        FixNumeralsAndMc(field, n);
    }
}

void UpperCase(char* field, std::size_t width) {
    const std::size_t n = FieldText(field, width).size();
    for (std::size_t i = 0; i < n; ++i)
        if (IsSmall(static_cast<unsigned char>(field[i]))) field[i] = ToCapital(field[i]);
}

void TranslateRecordCase(CatalogRecord& record, CaseStyle titles, CaseStyle names) {
    Apply(titles, record.title, sizeof record.title);
    for (char* name : {record.actor1, record.actor2, record.actor3, record.director})
        Apply(names, name, sizeof record.actor1);
}

void TranslatePendingDeletions(TransactionNode* list, CaseStyle titles, CaseStyle names) {
    for (TransactionNode* n = list; n; n = n->next)
        if (n->code == 'D') TranslateRecordCase(n->record, titles, names);
}

CaseFileNames CaseTranslationFileNames(const std::string& catalog) {
    auto derived = [&](const char* extension) {
        std::string name = WithExtension(catalog, extension);
        return name == catalog ? catalog + extension : name;
    };
    CaseFileNames files;
    files.catalog = catalog;
    files.newFile = derived(".new");
    files.backupFile = derived(".bak");
    return files;
}

CaseOutcome TranslateCatalogCase(FileSystem& fs, const CaseFileNames& files, CaseStyle titles,
                                 CaseStyle names, const std::function<void(int)>& progress,
                                 int& processed, Failures& failures) {
    processed = 0;
    failures.clear();
    auto report = [&](int id, const std::string& file = {}, int error = 0) {
        failures.emplace_back(id, IDS_TC_CAPTION, file, error);
    };

    auto changedElsewhere = [&] {
        if (!files.asOpened) return false;
        // One that is not there is reported as such when it is opened.
        FileIdentity now = IdentifyFile(fs, files.catalog);
        return now.present && now != *files.asOpened;
    };
    if (changedElsewhere()) {
        report(IDS_TC_CHANGED, files.catalog);
        return CaseOutcome::Failed;
    }
    int in = -1;
    if (int e = fs.Open(files.catalog, FileSystem::Mode::Read, in)) {
        report(IDS_TC_OPEN_FAILED, files.catalog, e);
        return CaseOutcome::Failed;
    }
    // Names made from a catalog behind a link are those of the file it leads to.
    FileReplacement replacement(
        fs, files.catalog,
        [&](const std::string& file) {
            return file == files.catalog ? files.newFile : CaseTranslationFileNames(file).newFile;
        },
        [&](const std::string& file) {
            return file == files.catalog ? files.backupFile
                                         : CaseTranslationFileNames(file).backupFile;
        });
    if (int e = replacement.Create()) {
        report(IDS_TC_CREATE_FAILED, replacement.Work(), e);
        fs.Close(in);
        return CaseOutcome::Failed;
    }
    const int out = replacement.Fd();
    bool inOpen = true;
    // Closes what is still open, reporting `closeFailure` (when not 0) if a
    // close fails, and removes the unfinished new file.
    auto abandon = [&](int closeFailure) {
        bool closeFailed = false;
        if (inOpen && fs.Close(in) != 0) closeFailed = true;
        inOpen = false;
        if (replacement.Abandon() != 0) closeFailed = true;
        if (files.resultLock) files.resultLock->Release(fs);
        if (closeFailed && closeFailure) report(closeFailure);
        return CaseOutcome::Failed;
    };

    std::optional<RecordReader<CatalogRecord>> reader;
    std::optional<RecordWriter<CatalogRecord>> writer;
    try {
        reader.emplace(fs, in);
    } catch (const std::bad_alloc&) {
        report(IDS_TC_INPUT_BUFFER);
        return abandon(IDS_TC_CLOSE_ALL);
    }
    try {
        writer.emplace(fs, out);
    } catch (const std::bad_alloc&) {
        report(IDS_TC_OUTPUT_BUFFER);
        return abandon(IDS_TC_CLOSE_ALL);
    }

    for (;;) {
        CatalogRecord record;
        int error = 0;
        bool more = false;
        try {
            more = reader->Next(record, error);
        } catch (const std::bad_alloc&) {
            report(IDS_TC_INPUT_BUFFER);
            return abandon(IDS_TC_CLOSE_ALL);
        }
        if (!more) {
            // A catalog ending in part of a record is not valid; rewriting it
            // would drop those bytes.
            if (error) {
                if (reader->EndedInFragment())
                    report(IDS_TC_INVALID, files.catalog);
                else
                    report(IDS_TC_READ_FAILED, files.catalog, error);
                return abandon(IDS_TC_CLOSE);
            }
            break;
        }
        TranslateRecordCase(record, titles, names);
        if (int e = writer->Write(record)) {
            report(IDS_TC_WRITE_FAILED, replacement.Work(), e);
            return abandon(IDS_TC_CLOSE_ALL);
        }
        ++processed;
        if (progress) progress(processed);
    }
    if (int e = writer->Flush()) {
        report(IDS_TC_WRITE_FAILED, replacement.Work(), e);
        return abandon(IDS_TC_CLOSE_ALL);
    }
    // Everything was read; a close that fails now still says the read
    // cannot be trusted.
    inOpen = false;
    if (fs.Close(in) != 0) {
        report(IDS_TC_CLOSE);
        return abandon(0);
    }
    bool flushFailed = false;
    if (int e = replacement.Finish(flushFailed)) {
        if (flushFailed)
            report(IDS_TC_FINISH_NEW, replacement.Work(), e);
        else
            report(IDS_TC_CLOSE);
        return abandon(0);
    }

    // Changed while it was read: the translation misses those changes.
    if (changedElsewhere()) {
        report(IDS_TC_CHANGED, files.catalog);
        return abandon(0);
    }
    // A file system without locks leaves the lock to be taken after the
    // rename, as before.
    if (files.resultLock) files.resultLock->Take(fs, replacement.Work());
    Failure placed = replacement.Commit(
        {IDS_TC_CAPTION, IDS_TC_KEEP_BACKUP, IDS_TC_REPLACE, IDS_TC_NOT_CONFIRMED});
    if (placed.Ok()) return CaseOutcome::Replaced;
    failures.push_back(placed);
    if (placed.message == IDS_TC_NOT_CONFIRMED) return CaseOutcome::Unconfirmed;
    return abandon(0);
}
