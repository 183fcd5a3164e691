#include "files/csvrecords.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "descriptions/desclists.h"
#include "storage/recordstream.h"
#include "storage/replacefile.h"

namespace {

constexpr std::array<std::string_view, kCsvColumns> kNames = {
    "Title",  "Year",   "Actor 1",   "Actor 2",   "Actor 3",   "Director",  "Subject",
    "Form",   "Rating", "Cassette",  "Index",     "MPAA",      "Color",     "Sound",
    "Format", "Length", "Comment 1", "Comment 2", "Comment 3", "Entry Date"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text) {
    std::string out;
    for (char c : text)
        if (!IsBlankChar(c)) out += Lower(c);
    return out;
}

bool CodeColumn(CsvColumn c, ListId& list) {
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

char* CodeField(CatalogRecord& r, CsvColumn c) {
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

std::string CodeText(const DescLists& lists, ListId list, char code) {
    if (code == 0) return {};
    std::string text = Trimmed(DescriptionLookup(lists, list, code));
    if (text.empty()) text = std::string("[code ") + code + "]";
    return text;
}

bool IsDigits(std::string_view t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string DateText(std::string_view stored) {
    if (stored.size() == 8 && IsDigits(stored))
        return std::string(stored.substr(0, 4)) + "-" + std::string(stored.substr(4, 2)) + "-" +
               std::string(stored.substr(6, 2));
    return Trimmed(stored);
}

// YYYY-MM-DD or YYYYMMDD as stored; false for anything else.
bool StoreDate(char (&field)[9], std::string_view text) {
    std::string digits(text);
    if (digits.size() == 10 && digits[4] == '-' && digits[7] == '-')
        digits = digits.substr(0, 4) + digits.substr(5, 2) + digits.substr(8, 2);
    if (digits.size() != 8 || !IsDigits(digits)) return false;
    int month = std::stoi(digits.substr(4, 2));
    int day = std::stoi(digits.substr(6, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    std::memcpy(field, digits.data(), 8);
    field[8] = '\0';
    return true;
}

bool IsParticle(std::string_view word) {
    static constexpr std::string_view kParticles[] = {
        "de",  "da",  "di",  "du",  "del", "della", "der", "den", "des", "la", "le",
        "van", "von", "ten", "ter", "st.", "al",    "el",  "dos", "das", "zu"};
    std::string w = Folded(word);
    for (std::string_view p : kParticles)
        if (w == p) return true;
    return false;
}

// Descriptions of every list, folded, by position.
struct Lists {
    std::array<std::vector<std::string>, kListCount> folded;
    explicit Lists(const DescLists& lists) {
        for (int l = 0; l < kListCount; ++l) {
            auto id = static_cast<ListId>(l);
            for (int i = 0; i < InfoOf(id).entries; ++i)
                folded[static_cast<std::size_t>(l)].push_back(
                    Folded(Trimmed(ListOf(lists, id).Slot(i))));
        }
    }
    // The code of a description, 0 for none; false for a text no entry has.
    bool Code(ListId list, std::string_view text, char& code) const {
        std::string t = Trimmed(text);
        if (t.empty()) {
            code = 0;
            return true;
        }
        if (t.size() == 8 && t.substr(0, 6) == "[code " && t[7] == ']' && CodePosition(t[6]) >= 0) {
            code = t[6];
            return true;
        }
        std::string f = Folded(t);
        const auto& entries = folded[static_cast<std::size_t>(list)];
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == f) {
                code = CodeAlphabet[i];
                return true;
            }
        return false;
    }
};

// Fills one field of `r` from `text` (Windows-1252); 0 or the problem.
int StoreColumn(CatalogRecord& r, CsvColumn c, const std::string& raw, const Lists& lists) {
    std::string text = Trimmed(OneLine(raw));
    auto text_into = [&](char* field, std::size_t width, bool right) {
        if (text.size() > width - 1) return static_cast<int>(IDS_CSV_TOO_LONG);
        if (right)
            StoreRight(field, width, text);
        else
            StoreLeft(field, width, text);
        return 0;
    };
    auto number_into = [&](char* field, std::size_t width, int message) {
        if (!IsDigits(text) || text.size() > width - 1) return message;
        StoreRight(field, width, text);
        return 0;
    };
    ListId list;
    if (CodeColumn(c, list)) {
        char code = 0;
        if (!lists.Code(list, text, code)) return IDS_CSV_UNKNOWN_DESCRIPTION;
        *CodeField(r, c) = code;
        return 0;
    }
    switch (c) {
    case CsvColumn::Title: return text_into(r.title, sizeof r.title, false);
    case CsvColumn::Year: return number_into(r.year, sizeof r.year, IDS_CSV_BAD_YEAR);
    case CsvColumn::Actor1: return StoreCsvName(r.actor1, text) ? 0 : IDS_CSV_TOO_LONG;
    case CsvColumn::Actor2: return StoreCsvName(r.actor2, text) ? 0 : IDS_CSV_TOO_LONG;
    case CsvColumn::Actor3: return StoreCsvName(r.actor3, text) ? 0 : IDS_CSV_TOO_LONG;
    case CsvColumn::Director: return StoreCsvName(r.director, text) ? 0 : IDS_CSV_TOO_LONG;
    case CsvColumn::Cassette: return number_into(r.cassette, sizeof r.cassette, IDS_CSV_BAD_NUMBER);
    case CsvColumn::Index: return number_into(r.index, sizeof r.index, IDS_CSV_BAD_NUMBER);
    case CsvColumn::Length: return number_into(r.length, sizeof r.length, IDS_CSV_BAD_NUMBER);
    case CsvColumn::Comment1: return text_into(r.comment1, sizeof r.comment1, false);
    case CsvColumn::Comment2: return text_into(r.comment2, sizeof r.comment2, false);
    case CsvColumn::Comment3: return text_into(r.comment3, sizeof r.comment3, false);
    case CsvColumn::EntryDate:
        if (text.empty()) return 0;
        return StoreDate(r.entryDate, text) ? 0 : IDS_CSV_BAD_DATE;
    default: return 0;
    }
}

}  // namespace

std::string OneLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string_view CsvColumnName(CsvColumn column) {
    return kNames[static_cast<std::size_t>(column)];
}

bool CsvColumnOf(std::string_view header, CsvColumn& column) {
    std::string f = Folded(header);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (Folded(kNames[i]) == f) {
            column = static_cast<CsvColumn>(i);
            return true;
        }
    return false;
}

bool StoreCsvName(char (&field)[31], std::string_view name) {
    std::string text = Trimmed(name);
    std::string stored;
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
    if (StoreCsvName(field, shown) && Trimmed(FieldText(field)) == want) return shown;
    std::size_t comma = want.find(',');
    if (comma == std::string_view::npos) return shown;
    std::string written = Trimmed(want.substr(0, comma)) + ", " + Trimmed(want.substr(comma + 1));
    if (StoreCsvName(field, written) && Trimmed(FieldText(field)) == want) return written;
    return shown;
}

}  // namespace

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
    CatalogRecord copy = r;
    for (int i = 0; i < kCsvColumns; ++i) {
        auto c = static_cast<CsvColumn>(i);
        ListId list;
        if (CodeColumn(c, list)) put(c, CodeText(lists, list, *CodeField(copy, c)));
    }
    return row;
}

std::string CatalogToCsv(const DescLists& lists, const std::vector<CatalogRecord>& records) {
    std::string out;
    out.reserve((records.size() + 1) * 200);
    AppendCsvRow(out, std::vector<std::string>(kNames.begin(), kNames.end()));
    for (const CatalogRecord& r : records) AppendCsvRow(out, RecordToCsvRow(lists, r));
    return out;
}

bool ImportCsvText(const DescLists& descLists, std::string_view text, std::string_view today,
                   CsvImport& import) {
    import = CsvImport{};
    std::vector<CsvRow> rows;
    long openLine = 0;
    bool closed = ParseCsv(text, rows, openLine);
    if (rows.empty()) return false;
    bool haveTitle = false;
    std::array<bool, kCsvColumns> taken{};
    for (const std::string& h : rows[0].fields) {
        import.headers.push_back(h);
        CsvColumn c;
        int mapped = -1;
        if (CsvColumnOf(h, c) && !taken[static_cast<std::size_t>(c)]) {
            mapped = static_cast<int>(c);
            taken[static_cast<std::size_t>(c)] = true;
            haveTitle = haveTitle || c == CsvColumn::Title;
        }
        import.mapping.push_back(mapped);
    }
    if (!haveTitle) return false;

    const Lists lists(descLists);
    import.records.reserve(rows.size());
    import.lines.reserve(rows.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CsvRow& row = rows[i];
        ++import.rows;
        if (import.preview.size() < kCsvPreviewRows) import.preview.push_back(row);
        CatalogRecord r;
        BlankRecord(r);
        bool good = true;
        auto problem = [&](int column, int message) {
            import.problems.push_back({row.line, column, message});
            good = false;
        };
        if (row.fields.size() > import.headers.size()) problem(-1, IDS_CSV_EXTRA_FIELDS);
        for (std::size_t f = 0; f < row.fields.size() && f < import.mapping.size(); ++f) {
            if (import.mapping[f] < 0) continue;
            std::string bytes;
            if (!Utf8ToCp1252(row.fields[f], bytes)) {
                problem(static_cast<int>(f),
                        IsUtf8(row.fields[f]) ? IDS_CSV_NOT_1252 : IDS_CSV_NOT_UTF8);
                continue;
            }
            // Line breaks inside a quoted field become blanks; no other
            // control character is stored.
            if (FirstControlCharacter(bytes, true) != std::string::npos) {
                problem(static_cast<int>(f), IDS_CSV_CONTROL);
                continue;
            }
            if (int message =
                    StoreColumn(r, static_cast<CsvColumn>(import.mapping[f]), bytes, lists))
                problem(static_cast<int>(f), message);
        }
        if (!good) continue;
        if (!taken[static_cast<std::size_t>(CsvColumn::EntryDate)] || r.entryDate[0] == '\0') {
            std::memset(r.entryDate, 0, sizeof r.entryDate);
            std::memcpy(r.entryDate, today.data(), std::min<std::size_t>(today.size(), 8));
        }
        import.records.push_back(r);
        import.lines.push_back(row.line);
    }
    if (!closed) import.problems.push_back({openLine, -1, IDS_CSV_OPEN_QUOTE});
    return true;
}

bool ImportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& path,
                   std::string_view today, CsvImport& import, Failure& failure) {
    std::string text;
    if (int e = ReadWholeFile(fs, path, text)) {
        failure = {IDS_CSV_READ_FAILED, IDS_CSV_IMPORT_CAPTION, path, e};
        return false;
    }
    if (!ImportCsvText(lists, text, today, import)) {
        failure = {IDS_CSV_NO_TITLE, IDS_CSV_IMPORT_CAPTION, path};
        return false;
    }
    return true;
}

long ExportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& catalog,
                   const std::string& csvPath, Failure& failure) {
    std::vector<CatalogRecord> records;
    int fd = -1;
    int e = fs.Open(catalog, FileSystem::Mode::Read, fd);
    if (!e) {
        RecordReader<CatalogRecord> reader(fs, fd);
        CatalogRecord r;
        while (reader.Next(r, e)) records.push_back(r);
        int closed = fs.Close(fd);
        if (!e) e = closed;
    }
    if (e) {
        failure = {IDS_CSV_EXPORT_SOURCE, IDS_CSV_EXPORT_CAPTION, catalog, e};
        return -1;
    }
    const std::string text = CatalogToCsv(lists, records);
    FileReplacement replacement(fs, csvPath, [](const std::string& t) { return t + ".new"; });
    bool flushFailed = false;
    if ((e = replacement.Create()) == 0 &&
        (e = fs.Write(replacement.Fd(), text.data(), text.size())) == 0 &&
        (e = replacement.Finish(flushFailed)) == 0)
        e = replacement.Commit({}).error;
    if (e) {
        replacement.Abandon();
        failure = {IDS_CSV_EXPORT_FAILED, IDS_CSV_EXPORT_CAPTION, csvPath, e};
        return -1;
    }
    return static_cast<long>(records.size());
}
