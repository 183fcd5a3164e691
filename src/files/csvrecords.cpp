/*
 * Turns catalog records into CSV text and holds the header, code and name rules that an import
 * shares with it. RecordToCsvRow makes one record a row of UTF-8 fields, CatalogToCsv puts the
 * rows under a header, and ExportCsvFile reads a catalog and writes that text to a file. A
 * column's enum value is also its place in the row and in the header, so the three must change
 * together. Names are written only after a trial through StoreCsvName, the function that turns a
 * name into its stored form.
 */
#include "files/csvrecords.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "catalog/loans.h"
#include "descriptions/desclists.h"
#include "storage/recordstream.h"
#include "storage/replacefile.h"

namespace {

// Indexed by the value of CsvColumn, so the order must be that of the enum. Cast and Notes lie
// past the end and have no entry here.
constexpr std::array<std::string_view, kCsvColumns> kNames = {
    "Title",  "Year",   "Actor 1",   "Actor 2",   "Actor 3",   "Director",  "Subject",
    "Form",   "Rating", "Cassette",  "Index",     "MPAA",      "Color",     "Sound",
    "Format", "Length", "Comment 1", "Comment 2", "Comment 3", "Entry Date"};

// Only the ASCII letters change, so the bytes of a UTF-8 sequence pass through as they are and no
// locale plays a part.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// "Release Date" gives "releasedate", and text of blanks alone gives an empty key.
std::string CsvFoldedKey(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!IsBlankChar(c)) out += Lower(c);
    return out;
}

// `list` is set only when the result is true; a caller must test that before using it.
bool CsvCodedColumn(CsvColumn c, ListId& list) {
    switch (c) {
    case CsvColumn::Subject: list = ListId::Subjects; return true;
    case CsvColumn::Form: list = ListId::Forms; return true;
    case CsvColumn::Rating: list = ListId::Ratings; return true;
    case CsvColumn::Mpaa: list = ListId::MpaaCodes; return true;
    case CsvColumn::Color: list = ListId::ColorTypes; return true;
    case CsvColumn::Sound: list = ListId::SoundTypes; return true;
    case CsvColumn::Format: list = ListId::Formats; return true;
    default: return false;
    }
}

// A column that is not coded falls through to the format byte, so ask CsvCodedColumn first. The
// pointer leads into `r` and is good only as long as that record is.
char* CsvCodeField(CatalogRecord& r, CsvColumn c) {
    switch (c) {
    case CsvColumn::Subject: return &r.subject;
    case CsvColumn::Form: return &r.form;
    case CsvColumn::Rating: return &r.rating;
    case CsvColumn::Mpaa: return &r.mpaa;
    case CsvColumn::Color: return &r.color;
    case CsvColumn::Sound: return &r.sound;
    default: return &r.format;
    }
}

namespace {

// Code 0 is no value and gives an empty field. A code with no description, or a blank one, is
// still written: 'X' becomes "[code X]" and so stays visible in the export.
std::string CodeText(const DescLists& lists, ListId list, char code) {
    if (code == 0) return {};
    std::string text = Trimmed(DescriptionLookup(lists, list, code));
    if (text.empty()) text = std::string("[code ") + code + "]";
    return text;
}

// True for empty text too; DateText tests the length before it asks.
bool IsDigits(std::string_view t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// "19980612" becomes "1998-06-12". Text that is not eight digits is only trimmed, and the month
// and day are not checked for range.
std::string DateText(std::string_view stored) {
    if (stored.size() == 8 && IsDigits(stored))
        return std::string(stored.substr(0, 4)) + "-" + std::string(stored.substr(4, 2)) + "-" +
               std::string(stored.substr(6, 2));
    return Trimmed(stored);
}

// The word is folded first, so "De" and "de" both match; "st." matches only with its full stop.
bool IsParticle(std::string_view word) {
    static constexpr std::string_view kParticles[] = {
        "de",  "da",  "di",  "du",  "del", "della", "der", "den", "des", "la", "le",
        "van", "von", "ten", "ter", "st.", "al",    "el",  "dos", "das", "zu"};
    std::string w = CsvFoldedKey(word);
    for (std::string_view p : kParticles)
        if (w == p) return true;
    return false;
}

}  // namespace

std::string OneLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair is one break and gives one blank; two line feeds in a row give two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Cast and Notes must be answered before the lookup, since their values are beyond the end of
// kNames.
std::string_view CsvColumnName(CsvColumn column) {
    if (column == CsvColumn::Cast) return "Cast";
    if (column == CsvColumn::Notes) return "Notes";
    return kNames[static_cast<std::size_t>(column)];
}

// Our own names are tried before the usual ones of other lists. `column` is left alone when
// nothing matches.
bool CsvColumnOf(std::string_view header, CsvColumn& column) {
    std::string f = CsvFoldedKey(header);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (CsvFoldedKey(kNames[i]) == f) {
            column = static_cast<CsvColumn>(i);
            return true;
        }
    // The names other lists give their columns, folded.
    static constexpr std::pair<std::string_view, CsvColumn> kUsual[] = {
        {"name", CsvColumn::Title},
        {"film", CsvColumn::Title},
        {"movie", CsvColumn::Title},
        {"released", CsvColumn::Year},
        {"releasedate", CsvColumn::Year},
        {"releaseyear", CsvColumn::Year},
        {"directedby", CsvColumn::Director},
        {"cast", CsvColumn::Cast},
        {"actors", CsvColumn::Cast},
        {"starring", CsvColumn::Cast},
        {"runtime", CsvColumn::Length},
        {"runningtime", CsvColumn::Length},
        {"runningtimemin", CsvColumn::Length},
        {"mpaarating", CsvColumn::Mpaa},
        {"certificate", CsvColumn::Mpaa},
        {"certification", CsvColumn::Mpaa},
        {"genre", CsvColumn::Subject},
        {"majorgenre", CsvColumn::Subject},
        {"media", CsvColumn::Format},
        {"medium", CsvColumn::Format},
        {"colour", CsvColumn::Color},
        {"notes", CsvColumn::Notes},
        {"comments", CsvColumn::Notes},
        {"comment", CsvColumn::Notes},
        {"description", CsvColumn::Notes},
    };
    // These names are compared as they stand, so a new entry must be written folded already:
    // "runningtime", not "Running Time".
    for (const auto& [name, c] : kUsual)
        if (name == f) {
            column = c;
            return true;
        }
    return false;
}

// Builds the whole stored form first and touches `field` only if it fits. A single word is taken
// as the last name: "Cher" is stored as "Cher,".
bool StoreCsvName(char (&field)[31], std::string_view name) {
    std::string text = Trimmed(name);
    std::string stored;
    // The first comma divides last name from first, and the blanks around it go: "Bonham Carter,
    // Helena" gives "Bonham Carter,Helena".
    std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
        stored = Trimmed(text.substr(0, comma)) + "," + Trimmed(text.substr(comma + 1));
    } else {
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = i;
            while (end < text.size() && !IsBlankChar(text[end])) ++end;
            words.push_back(text.substr(i, end - i));
            i = end;
            while (i < text.size() && IsBlankChar(text[i])) ++i;
        }
        // `last` is where the last name starts. For "Juan de la Cruz" it begins at 3 and steps
        // back over "la" and "de" to 1, which gives "de la Cruz,Juan". It stops at 0, so a name
        // with only particles before its last word has no first name.
        std::size_t last = words.empty() ? 0 : words.size() - 1;
        while (last > 0 && IsParticle(words[last - 1])) --last;
        std::string first, surname;
        for (std::size_t w = 0; w < words.size(); ++w) {
            std::string& part = w < last ? first : surname;
            if (!part.empty()) part += ' ';
            part += words[w];
        }
        stored = surname + "," + first;
    }
    // The field holds 30 bytes and its end mark; a longer name is refused rather than cut.
    if (stored.size() > 30) return false;
    StoreLeft(field, stored);
    return true;
}

namespace {

// A stored name as a user writes it, "First Last", unless an import of that
// would store it otherwise (a surname of two words, "Bonham Carter"): then
// "Last, First", which an import takes as it stands.
std::string NameForCsv(std::string_view stored) {
    std::string shown = NameForDisplay(stored);
    char field[31];
    const std::string want = Trimmed(stored);
    // Both forms are tried by storing them and comparing with the trimmed original. "Helena Bonham
    // Carter" would be stored as "Carter,Helena Bonham", so "Bonham Carter,Helena" is written with
    // its comma instead. If neither form comes back the same, the display form is used.
    if (StoreCsvName(field, shown) && Trimmed(FieldText(field)) == want) return shown;
    std::size_t comma = want.find(',');
    if (comma == std::string_view::npos) return shown;
    std::string written = Trimmed(want.substr(0, comma)) + ", " + Trimmed(want.substr(comma + 1));
    if (StoreCsvName(field, written) && Trimmed(FieldText(field)) == want) return written;
    return shown;
}

}  // namespace

// Each value is put at its column's place, so the order of the calls does not matter. The coded
// columns are left empty at first and filled by the loop at the end.
std::vector<std::string> RecordToCsvRow(const DescLists& lists, const CatalogRecord& r) {
    std::vector<std::string> row(kCsvColumns);
    auto put = [&](CsvColumn c, std::string_view stored) {
        row[static_cast<std::size_t>(c)] = Cp1252ToUtf8(stored);
    };
    put(CsvColumn::Title, Trimmed(FieldText(r.title)));
    put(CsvColumn::Year, Trimmed(FieldText(r.year)));
    put(CsvColumn::Actor1, NameForCsv(FieldText(r.actor1)));
    put(CsvColumn::Actor2, NameForCsv(FieldText(r.actor2)));
    put(CsvColumn::Actor3, NameForCsv(FieldText(r.actor3)));
    put(CsvColumn::Director, NameForCsv(FieldText(r.director)));
    put(CsvColumn::Cassette, Trimmed(FieldText(r.cassette)));
    put(CsvColumn::Index, Trimmed(FieldText(r.index)));
    put(CsvColumn::Length, Trimmed(FieldText(r.length)));
    put(CsvColumn::Comment1, Trimmed(FieldText(r.comment1)));
    put(CsvColumn::Comment2, Trimmed(FieldText(r.comment2)));
    put(CsvColumn::Comment3, Trimmed(FieldText(r.comment3)));
    put(CsvColumn::EntryDate, DateText(FieldText(r.entryDate)));
    // CsvCodeField takes a record it may change, hence a copy of the constant one.
    CatalogRecord copy = r;
    for (int i = 0; i < kCsvColumns; ++i) {
        auto c = static_cast<CsvColumn>(i);
        ListId list;
        if (CsvCodedColumn(c, list)) put(c, CodeText(lists, list, *CsvCodeField(copy, c)));
    }
    return row;
}

std::string CatalogToCsv(const DescLists& lists, const std::vector<CatalogRecord>& records,
                         char separator, bool byteOrderMark, const LoanBook* loans) {
    std::string out;
    // An estimate of 200 bytes a row, to save growing the string; longer rows still fit.
    out.reserve((records.size() + 1) * 200);
    if (byteOrderMark) out += "\xEF\xBB\xBF";
    std::vector<std::string> header(kNames.begin(), kNames.end());
    // Names no import takes for a field of ours, so that the file reads
    // back to the same records.
    if (loans) header.insert(header.end(), {"Borrower", "Lent", "Due"});
    AppendCsvRow(out, header, separator);
    for (const CatalogRecord& r : records) {
        std::vector<std::string> row = RecordToCsvRow(lists, r);
        if (loans) {
            // A title without a loan still gets three empty fields, so that every row has as many
            // as the header.
            const Loan* loan = FindLoan(*loans, CassetteKey(r));
            row.push_back(loan ? Cp1252ToUtf8(loan->borrower) : std::string());
            row.push_back(loan ? loan->since : std::string());
            row.push_back(loan ? loan->due : std::string());
        }
        // Runs after the loan fields are added so that they pass the guard as well; a further
        // column belongs above this loop.
        for (std::string& field : row) field = GuardCsvFormula(field);
        AppendCsvRow(out, row, separator);
    }
    return out;
}

// The catalog is read to its end and closed before the target is touched, so a failed read leaves
// the old export as it was.
long ExportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& catalog,
                   const std::string& csvPath, Failure& failure, char separator, bool byteOrderMark,
                   const std::vector<std::string>& untitledLoans, const LoanBook* loans) {
    std::vector<CatalogRecord> records;
    int fd = -1;
    int e = fs.Open(catalog, FileSystem::Mode::Read, fd);
    if (!e) {
        RecordReader<CatalogRecord> reader(fs, fd);
        CatalogRecord r;
        while (reader.Next(r, e))
            if (!UntitledLoanRecord(untitledLoans, r)) records.push_back(r);
        // The file is closed after a failed read too, but the read's error is the one reported.
        int closed = fs.Close(fd);
        if (!e) e = closed;
    }
    if (e) {
        failure = {IDS_CSV_EXPORT_SOURCE, IDS_CSV_EXPORT_CAPTION, catalog, e};
        return -1;
    }
    const std::string text = CatalogToCsv(lists, records, separator, byteOrderMark, loans);
    FileReplacement replacement(fs, csvPath, [](const std::string& t) { return t + ".new"; });
    bool flushFailed = false;
    // Each step runs only when the one before gave 0, so `e` keeps the first error. The text goes
    // to the path with ".new" added until Commit puts it in place.
    if ((e = replacement.Create()) == 0 &&
        (e = fs.Write(replacement.Fd(), text.data(), text.size())) == 0 &&
        (e = replacement.Finish(flushFailed)) == 0)
        e = replacement.Commit({}).error;
    if (e) {
        replacement.Abandon();
        failure = {IDS_CSV_EXPORT_FAILED, IDS_CSV_EXPORT_CAPTION, csvPath, e};
        return -1;
    }
    // Counts the rows written; records left out as untitled loans are not among them.
    return static_cast<long>(records.size());
}
