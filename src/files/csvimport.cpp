/*
 * Turns CSV text, or a table another reader made, into catalog records plus a list of problems by
 * row and column. Text is first brought to UTF-8 and split into headers and rows; the mapping then
 * ties each header to at most one catalog field, gathers the coded values no list knows, and only
 * then builds the records, because a row needs those values settled. Fields are converted to
 * Windows-1252 before they are stored, so widths count bytes. A refusal drops the whole row, while
 * a notice keeps it. The user's column and value choices override the guesses made here, and are
 * loaded from and saved to a small tab-separated file.
 */
#include "files/csvimport.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "descriptions/desclists.h"
#include "storage/replacefile.h"

namespace {

// Folds ASCII only; bytes from 0x80 up pass unchanged, so accented letters keep their case in
// UTF-8 and in Windows-1252 alike.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as letters, so an accented letter does not split a word in two.
bool IsLetterOrDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// True for an empty text too: StoreNumber relies on that to let a blank field through, and callers
// that need a digit test for emptiness themselves.
bool IsDigits(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return IsDigit(c); });
}

// Words of letters and digits, lower case; "&" and "+" read as "and".
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Closes the word in progress; it does nothing between two separators, so no empty words
    // arise.
    auto end = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (IsLetterOrDigit(c)) {
            word += Lower(c);
        } else {
            end();
            // "B&W" becomes "b", "and", "w", which is why the synonyms of ProposeDescription hold
            // the joined form "bandw".
            if (c == '&' || c == '+') words.emplace_back("and");
        }
    }
    end();
    return words;
}

// Without gaps, spelling differences in blanks and hyphens vanish: "PG-13" and "PG 13" both give
// "pg13".
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += w;
    return out;
}

// YYYY-MM-DD or YYYYMMDD as stored; false for anything else.
bool StoreDate(char (&field)[9], std::string_view text) {
    std::string digits(text);
    // Only the dashed form is rewritten: "1998-06-12" becomes "19980612" and then passes the same
    // test as a date written without dashes.
    if (digits.size() == 10 && digits[4] == '-' && digits[7] == '-')
        digits = digits.substr(0, 4) + digits.substr(5, 2) + digits.substr(8, 2);
    // Eight digits are certain from here on, so the two stoi calls cannot throw and the copy below
    // has its eight bytes. The field is left untouched on every false return.
    if (digits.size() != 8 || !IsDigits(digits)) return false;
    int month = std::stoi(digits.substr(4, 2));
    int day = std::stoi(digits.substr(6, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    std::memcpy(field, digits.data(), 8);
    field[8] = '\0';
    return true;
}

// Descriptions of every list, folded, by position.
struct Lists {
    // The index within a list is the entry's position, which also indexes CodeAlphabet. Blank
    // entries must therefore stay in place; skipping one would shift the codes of all that follow.
    std::array<std::vector<std::string>, kListCount> folded;
    explicit Lists(const DescLists& lists) {
        for (int l = 0; l < kListCount; ++l) {
            auto id = static_cast<ListId>(l);
            for (int i = 0; i < InfoOf(id).entries; ++i)
                folded[static_cast<std::size_t>(l)].push_back(
                    CsvFoldedKey(Trimmed(ListOf(lists, id).Slot(i))));
        }
    }
    // The code of one of the list's own texts, 0 for an empty one; false
    // for a text no entry has.
    bool Code(ListId list, std::string_view text, char& code) const {
        // Trimmed and folded the same way as the entries, or the comparison below would miss equal
        // texts.
        std::string t = Trimmed(text);
        if (t.empty()) {
            code = 0;
            return true;
        }
        // A code written out as "[code X]" is taken as it stands, provided X has a position in the
        // alphabet. It works even where the list has no text for that code. The length of 8 is six
        // characters of prefix, the code and the bracket.
        if (t.size() == 8 && t.substr(0, 6) == "[code " && t[7] == ']' && CodePosition(t[6]) >= 0) {
            code = t[6];
            return true;
        }
        std::string f = CsvFoldedKey(t);
        const auto& entries = folded[static_cast<std::size_t>(list)];
        // When two entries fold to the same text the first one wins. Blank entries are passed
        // over, as they describe nothing.
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].empty() && entries[i] == f) {
                code = CodeAlphabet[i];
                return true;
            }
        return false;
    }
};

// A stored text that may be cut: 0, or the problem.
struct Store {
    bool cutToFit;
    // Set when a text was shortened and never cleared here; the caller resets it before each field
    // to learn which one was cut.
    bool cut = false;
    // The width includes the terminating zero, so a field of 61 bytes takes 60 characters. A text
    // that is too long and may not be cut leaves the field as it was and returns the message.
    int Text(char* field, std::size_t width, const std::string& text, bool right = false) {
        std::string t = text;
        if (t.size() > width - 1) {
            if (!cutToFit) return IDS_CSV_TOO_LONG;
            t = CutToFit(t, width - 1);
            cut = true;
        }
        if (right)
            StoreRight(field, width, t);
        else
            StoreLeft(field, width, t);
        return 0;
    }
    int Name(char (&field)[31], const std::string& name) {
        if (StoreCsvName(field, name)) return 0;
        if (!cutToFit) return IDS_CSV_TOO_LONG;
        // The stored "Last,First" cut, its comma kept: the surname whole
        // where it can be, the first names in what room is left.
        std::string t = Trimmed(name);
        // Without a comma the last word counts as the surname: "Mary Ann Smith" gives "Smith" and
        // "Mary Ann".
        std::size_t comma = t.find(',');
        std::string last, first;
        if (comma == std::string::npos) {
            std::size_t blank = t.rfind(' ');
            last = blank == std::string::npos ? t : t.substr(blank + 1);
            first = blank == std::string::npos ? std::string() : Trimmed(t.substr(0, blank));
        } else {
            last = Trimmed(t.substr(0, comma));
            first = Trimmed(t.substr(comma + 1));
        }
        // The field holds 30 characters and the comma takes one, leaving 29 to share. A surname of
        // 10 leaves 19 for the first names; one of 29 leaves none, and the text ends in the comma.
        last = CutToFit(last, 29);
        first = CutToFit(first, 29 - last.size());
        StoreLeft(field, last + "," + first);
        cut = true;
        return 0;
    }
};

// Accepts an empty text, so a blank cell is no error. Anything but digits, or more digits than the
// field holds, returns the caller's message and is never shortened, since a cut number would be a
// different number.
int StoreNumber(char* field, std::size_t width, const std::string& text, int message) {
    if (!IsDigits(text) || text.size() > width - 1) return message;
    StoreRight(field, width, text);
    return 0;
}

// Names of a cast list: split at semicolons, or at commas when it has none
// ("Tom Hanks, Meg Ryan"), or at slashes and line ends.
std::vector<std::string> CastNames(std::string_view text) {
    // The order of the tests matters: with a semicolon present, commas belong to the names, so
    // "Hanks, Tom; Ryan, Meg" gives two names, not four. The bar and then the slash are tried only
    // when there is neither semicolon nor comma.
    char separator = ',';
    if (text.find(';') != std::string_view::npos)
        separator = ';';
    else if (text.find(',') == std::string_view::npos && text.find('|') != std::string_view::npos)
        separator = '|';
    else if (text.find(',') == std::string_view::npos && text.find('/') != std::string_view::npos)
        separator = '/';
    std::vector<std::string> names;
    std::size_t i = 0;
    // The loop ends because the last piece sets i one past the size. Empty pieces, as from a
    // doubled or trailing separator, add no name.
    while (i <= text.size()) {
        std::size_t end = text.find(separator, i);
        if (end == std::string_view::npos) end = text.size();
        std::string name = Trimmed(text.substr(i, end - i));
        if (!name.empty()) names.push_back(name);
        i = end + 1;
    }
    return names;
}

bool IsComment(CsvColumn c) {
    return c == CsvColumn::Comment1 || c == CsvColumn::Comment2 || c == CsvColumn::Comment3;
}

}  // namespace

// Gives the year as text and touches the result only on success. A bare number of one to four
// digits is taken as written, so "98" stays "98"; everything else has to look like a date with a
// four-digit year.
bool YearOfDate(std::string_view text, std::string& year) {
    std::string t = Trimmed(text);
    if (!t.empty() && t.size() <= 4 && IsDigits(t)) {
        year = t;
        return true;
    }
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    // A time after a date ("1998-06-12T00:00:00", "1998-06-12 10:30") is
    // no part of the year.
    std::size_t time = t.find_first_of("T:");
    // The limit of 8 keeps the "T" of a month such as "OCT 1998" from being taken for the start of
    // a time. In "1998-06-12 10:30" the colon is at 13 and the blank before it at 10, so the first
    // ten characters remain.
    if (time != std::string::npos && time >= 8) {
        std::size_t cut = t.find_last_of(" T", time);
        if (cut != std::string::npos && cut >= 8) t = t.substr(0, cut);
    }
    std::vector<std::string> tokens;
    std::string token;
    // The added blank closes the last token, which would otherwise be lost.
    for (char c : t + " ") {
        if (c == ' ' || c == '-' || c == '/' || c == '.' || c == ',') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += Lower(c);
        }
    }
    // Two parts are a month and a year, three a full date in whatever order.
    if (tokens.size() < 2 || tokens.size() > 3) return false;
    std::string found;
    // Exactly one part may have four digits, and that is the year. The others must be numbers from
    // 1 to 31 or begin with an English month abbreviation. "12 June 1998" gives 1998, while
    // "06/12/98" fails because no part has four digits.
    for (const std::string& k : tokens) {
        if (IsDigits(k) && k.size() == 4) {
            if (!found.empty()) return false;
            found = k;
        } else if (IsDigits(k) && k.size() <= 2) {
            if (std::stoi(k) < 1 || std::stoi(k) > 31) return false;
        } else {
            bool month = false;
            for (std::string_view m : kMonths) month = month || k.rfind(m, 0) == 0;
            // Nine letters is the length of "september", the longest month name.
            if (!month || k.size() > 9) return false;
        }
    }
    if (found.empty()) return false;
    year = found;
    return true;
}

// Reads hours and minutes with a colon, or a run of numbers each followed by its unit. A folded
// "1:45" and "1h45min" both give 105, and a bare "90" is 90 minutes. The result is set only on
// success.
bool MinutesOf(std::string_view text, int& minutes) {
    std::string t = CsvFoldedKey(text);
    if (t.empty()) return false;
    std::size_t colon = t.find(':');
    if (colon != std::string::npos) {
        std::string h = t.substr(0, colon), m = t.substr(colon + 1);
        if (h.empty() || h.size() > 2 || m.size() != 2 || !IsDigits(h) || !IsDigits(m))
            return false;
        minutes = std::stoi(h) * 60 + std::stoi(m);
        return true;
    }
    int total = 0;
    bool any = false;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t start = i;
        while (i < t.size() && IsDigit(t[i])) ++i;
        // Each part must begin with a digit, so a leading word fails at once. The limit of four
        // digits keeps stoi within range.
        if (i == start || i - start > 4) return false;
        int n = std::stoi(t.substr(start, i - start));
        std::size_t unit = i;
        while (i < t.size() && !IsDigit(t[i])) ++i;
        std::string u = t.substr(unit, i - unit);
        if (u == "h" || u == "hr" || u == "hrs" || u == "hour" || u == "hours")
            total += n * 60;
        else if (u.empty() || u == "m" || u == "min" || u == "mins" || u == "minutes" ||
                 u == "minute" || u == "min.")
            total += n;
        else
            return false;
        any = true;
    }
    if (!any) return false;
    minutes = total;
    return true;
}

// Shortens to at most width bytes and trims the result, so it may come out shorter still. Text
// that already fits is returned as it is, untrimmed.
std::string CutToFit(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    // A word end near the limit, else the limit itself.
    std::size_t near = width > 12 ? width - 12 : 0;
    std::size_t cut = width;
    // A blank just after the limit means a word ends exactly there. Otherwise the last blank is
    // used if it lies within the final 12 characters: at width 60 a blank at 50 cuts there, but
    // one at 40 is too early and the word is split at 60.
    if (text[width] != ' ') {
        std::size_t blank = text.substr(0, width).rfind(' ');
        if (blank != std::string_view::npos && blank >= near) cut = blank;
    }
    return Trimmed(text.substr(0, cut));
}

// The width must be at least 1: a width of 0 would give empty lines and the loop would not end.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string rest = Trimmed(text);
    while (!rest.empty()) {
        std::string line = CutToFit(rest, width);
        lines.push_back(line);
        // Since the rest starts without a blank, the line is an exact prefix of it, and its length
        // is just what has been used up.
        rest = Trimmed(std::string_view(rest).substr(line.size()));
    }
    return lines;
}

// Finds the entry that best fits a foreign value, from strict to loose: equal once joined, then
// holding all its words in sequence, then holding one of them. Returns the entry's own trimmed
// text, so that Lists::Code can find it again, or an empty string when nothing fits.
std::string ProposeDescription(const DescLists& lists, ListId list, std::string_view value) {
    const std::vector<std::string> words = Words(value);
    if (words.empty()) return {};
    std::string key = Joined(words);
    // What other lists write for ours.
    static constexpr std::pair<std::string_view, std::string_view> kSynonyms[] = {
        {"bandw", "blackandwhite"},
        {"bw", "blackandwhite"},
        {"blackwhite", "blackandwhite"},
        {"colour", "color"},
        {"betamax", "beta"},
        {"unrated", "not"},
        {"nr", "not"},
        {"notrated", "not"},
        {"colourised", "colorized"}};
    // Compared with the joined key, so "B&W" arrives as "bandw" and leaves as "blackandwhite".
    for (const auto& [from, to] : kSynonyms)
        if (key == from) key = to;
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(InfoOf(list).entries));
    for (int i = 0; i < InfoOf(list).entries; ++i)
        entries.push_back(Trimmed(ListOf(lists, list).Slot(i)));
    auto usable = [&](const std::string& e) { return !e.empty() && e[0] != '['; };
    // A rating code: the letters between "MPAA" and "Rated".
    if (list == ListId::MpaaCodes) {
        // The length test keeps a bare "rated" from being reduced to nothing. Key and entries lose
        // the same prefix and suffix, so "PG-13" meets an entry worded "MPAA PG-13 Rated" at
        // "pg13".
        if (key.size() > 5 && key.substr(key.size() - 5) == "rated") key.resize(key.size() - 5);
        if (key.rfind("mpaa", 0) == 0) key = key.substr(4);
        for (const std::string& e : entries) {
            std::string k = Joined(Words(e));
            if (k.rfind("mpaa", 0) == 0) k = k.substr(4);
            if (k.size() > 5 && k.substr(k.size() - 5) == "rated") k.resize(k.size() - 5);
            if (usable(e) && k == key) return e;
        }
        // Ratings stop at an exact match. The word search below would let "PG" find an entry for
        // "PG-13", whose words are "pg" and "13".
        return {};
    }
    for (const std::string& e : entries)
        if (usable(e) && Joined(Words(e)) == key) return e;
    // An entry that holds the whole value as its words, then one that holds
    // a word of it, the last word first ("Romantic Comedy" is a comedy).
    auto holds = [](const std::vector<std::string>& in, const std::vector<std::string>& part) {
        if (part.empty() || part.size() > in.size()) return false;
        for (std::size_t i = 0; i + part.size() <= in.size(); ++i)
            if (std::equal(part.begin(), part.end(), in.begin() + static_cast<long>(i)))
                return true;
        return false;
    };
    // A single word is replaced by the key so that a synonym counts here too: "Colour" searches
    // for "color". Several words stay as they are, because the key has lost the gaps between them.
    std::vector<std::string> keyWords = words;
    if (keyWords.size() == 1) keyWords = {key};
    for (const std::string& e : entries)
        if (usable(e) && holds(Words(e), keyWords)) return e;
    for (auto w = words.rbegin(); w != words.rend(); ++w) {
        // Very short words and "and" occur in too many entries to say anything about the value.
        if (w->size() < 3 || *w == "and") continue;
        for (const std::string& e : entries)
            if (usable(e) && holds(Words(e), {*w})) return e;
    }
    return {};
}

bool ReadCsvTable(std::string_view text, char separator, ImportTable& table) {
    table = ImportTable{};
    // Declared outside the block because text becomes a view into it and is still read by the
    // parser below.
    std::string decoded;
    if (!IsUtf8(text)) {
        decoded = Cp1252ToUtf8(text);
        text = decoded;
        table.windows1252 = true;
    }
    // A zero separator asks for detection; any other value is the user's choice and is used
    // untested.
    table.separator = separator ? separator : DetectCsvSeparator(text);
    std::vector<CsvRow> rows;
    long openLine = 0;
    // A quote left open does not fail the read: its line is kept, and MapImportTable reports it
    // after the rows.
    if (!ParseCsv(text, rows, openLine, table.separator)) table.openQuoteLine = openLine;
    if (rows.empty()) return false;
    // The first row becomes the headers and is moved out, so the rows that follow are data only.
    table.headers = std::move(rows[0].fields);
    table.rows.assign(std::make_move_iterator(rows.begin() + 1),
                      std::make_move_iterator(rows.end()));
    for (CsvRow& row : table.rows)
        for (std::string& field : row.fields) field = UnguardCsvFormula(field);
    return true;
}

// Works in three passes: headers to fields, foreign values of coded columns to descriptions, then
// rows to records. The result is rebuilt from nothing on each call, so the same table can be
// mapped again with other choices.
void MapImportTable(const DescLists& descLists, const ImportTable& table,
                    const ImportChoices& choices, std::string_view today, CsvImport& import) {
    import = CsvImport{};
    import.table = table;
    import.headers = table.headers;
    // Which targets already have a column. The first column to claim one keeps it; a later one for
    // the same target gets -1 and is not imported.
    std::array<bool, kCsvTargets> taken{};
    for (const std::string& h : table.headers) {
        int mapped = -1;
        auto chosen = choices.columns.find(CsvFoldedKey(h));
        CsvColumn c;
        if (chosen != choices.columns.end())
            mapped = chosen->second;
        else if (CsvColumnOf(h, c))
            mapped = static_cast<int>(c);
        if (mapped >= kCsvTargets || (mapped >= 0 && taken[static_cast<std::size_t>(mapped)]))
            mapped = -1;
        if (mapped >= 0) taken[static_cast<std::size_t>(mapped)] = true;
        import.mapping.push_back(mapped);
    }
    import.hasTitle = taken[static_cast<std::size_t>(CsvColumn::Title)];
    // Folds every list once, before the lookups made for each row.
    const Lists lists(descLists);
    // "Rating" is ours for the stars; a file of "PG-13"s means the MPAA code.
    if (!taken[static_cast<std::size_t>(CsvColumn::Mpaa)]) {
        // Runs only while no column is mapped to the MPAA code, and leaves a header alone that the
        // user has mapped. The values vote: the column moves only if more of them fit a rating
        // code than fit the stars, so a tie changes nothing.
        for (std::size_t f = 0; f < import.mapping.size(); ++f) {
            if (import.mapping[f] != static_cast<int>(CsvColumn::Rating) ||
                choices.columns.count(CsvFoldedKey(table.headers[f])))
                continue;
            long ours = 0, mpaa = 0;
            for (const CsvRow& row : table.rows) {
                if (f >= row.fields.size() || Trimmed(row.fields[f]).empty()) continue;
                char code;
                if (lists.Code(ListId::Ratings, row.fields[f], code))
                    ++ours;
                else if (!ProposeDescription(descLists, ListId::MpaaCodes, row.fields[f]).empty())
                    ++mpaa;
            }
            if (mpaa > ours) import.mapping[f] = static_cast<int>(CsvColumn::Mpaa);
        }
    }

    // Every value of a coded column that is none of our texts, once, with
    // its description.
    std::map<std::pair<int, std::string>, std::size_t> valueAt;
    for (const CsvRow& row : table.rows)
        for (std::size_t f = 0; f < row.fields.size() && f < import.mapping.size(); ++f) {
            ListId list;
            if (import.mapping[f] < 0 ||
                !CsvCodedColumn(static_cast<CsvColumn>(import.mapping[f]), list))
                continue;
            char code;
            const std::string value = Trimmed(OneLine(row.fields[f]));
            std::string bytes;
            // A value that cannot be converted is passed over here, as the row pass reports it
            // with its line. Known and empty texts need no description.
            if (!Utf8ToCp1252(value, bytes) || lists.Code(list, bytes, code)) continue;
            // Keyed by list, not by column, so two columns that share a list also share the
            // answer. The row pass has to build its key in the same way, from the field before
            // conversion.
            std::pair<int, std::string> key{static_cast<int>(list), CsvFoldedKey(value)};
            auto at = valueAt.find(key);
            if (at != valueAt.end()) {
                ++import.values[at->second].rows;
                continue;
            }
            auto chosen = choices.values.find(key);
            // A stored choice wins even when it is empty, which means the value has no description
            // and goes to the comment lines.
            std::string description = chosen != choices.values.end()
                                          ? chosen->second
                                          : ProposeDescription(descLists, list, bytes);
            char check;
            // A remembered description may no longer be in the list; it is dropped rather than
            // kept as a text without a code.
            if (!description.empty() && !lists.Code(list, description, check)) description.clear();
            valueAt.emplace(key, import.values.size());
            import.values.push_back({list, value, description, 1});
        }
    // Without a title column no records are made, but the headers, mapping and values are already
    // filled in.
    if (!import.hasTitle) return;

    import.records.reserve(table.rows.size());
    import.lines.reserve(table.rows.size());
    for (const CsvRow& row : table.rows) {
        // Counts refused rows as well, and the preview shows them too; only records and lines are
        // limited to accepted rows.
        ++import.rows;
        if (import.preview.size() < kCsvPreviewRows) import.preview.push_back(row);
        CatalogRecord r;
        BlankRecord(r);
        bool good = true;
        // Marks where this row's problems begin, so that a refusal can remove its notices without
        // touching those of earlier rows.
        const std::size_t firstProblem = import.problems.size();
        // A column of -1 means the row as a whole. One refused problem is enough to lose the row,
        // but the remaining fields are still checked so that all their problems are reported
        // together.
        auto problem = [&](int column, int message, bool refused = true) {
            import.problems.push_back({row.line, column, message, refused});
            good = good && !refused;
        };
        // More fields than headers refuses the row, since the surplus has no column. A shorter row
        // is accepted, and its missing fields stay blank.
        if (row.fields.size() > import.headers.size()) problem(-1, IDS_CSV_EXTRA_FIELDS);
        Store store{choices.cutToFit};
        bool titleCut = false;
        // Texts for the comment lines that no comment column fills, in
        // order: notes, the cast past three, values with no description.
        std::vector<std::pair<int, std::string>> extras;
        for (std::size_t f = 0; f < row.fields.size() && f < import.mapping.size(); ++f) {
            if (import.mapping[f] < 0) continue;
            const auto c = static_cast<CsvColumn>(import.mapping[f]);
            const int column = static_cast<int>(f);
            std::string bytes;
            if (!Utf8ToCp1252(row.fields[f], bytes)) {
                problem(column, IsUtf8(row.fields[f]) ? IDS_CSV_NOT_1252 : IDS_CSV_NOT_UTF8);
                continue;
            }
            // Line breaks inside a quoted field become blanks; no other
            // control character is stored.
            if (FirstControlCharacter(bytes, true) != std::string::npos) {
                problem(column, IDS_CSV_CONTROL);
                continue;
            }
            const std::string text = Trimmed(OneLine(bytes));
            // The flag would otherwise carry over and report a cut for every later field.
            store.cut = false;
            int message = 0;
            ListId list;
            if (CsvCodedColumn(c, list)) {
                char code = 0;
                if (lists.Code(list, text, code)) {
                    *CsvCodeField(r, c) = code;
                } else {
                    // The settled description supplies the code. Without one the text is kept
                    // under its header, as in "Genre: Film Noir", and waits for a free comment
                    // line.
                    auto at = valueAt.find(
                        {static_cast<int>(list), CsvFoldedKey(Trimmed(OneLine(row.fields[f])))});
                    const std::string description =
                        at == valueAt.end() ? std::string() : import.values[at->second].description;
                    if (!description.empty() && lists.Code(list, description, code))
                        *CsvCodeField(r, c) = code;
                    else
                        extras.emplace_back(column, Trimmed(table.headers[f]) + ": " + text);
                }
                continue;
            }
            switch (c) {
            case CsvColumn::Title:
                message = store.Text(r.title, sizeof r.title, text);
                titleCut = store.cut;
                break;
            case CsvColumn::Year: {
                std::string year;
                if (!text.empty() && !YearOfDate(text, year)) message = IDS_CSV_BAD_YEAR;
                if (!text.empty() && !message) StoreRight(r.year, year);
                break;
            }
            case CsvColumn::Actor1: message = store.Name(r.actor1, text); break;
            case CsvColumn::Actor2: message = store.Name(r.actor2, text); break;
            case CsvColumn::Actor3: message = store.Name(r.actor3, text); break;
            case CsvColumn::Director: message = store.Name(r.director, text); break;
            case CsvColumn::Cast: {
                std::vector<std::string> names = CastNames(text);
                char(*fields[3])[31] = {&r.actor1, &r.actor2, &r.actor3};
                std::size_t n = 0;
                // Stops at the first name that is refused. Of five names, three fill the actor
                // fields and the last two go on together as one extra text.
                for (; n < names.size() && n < 3 && !message; ++n)
                    message = store.Name(*fields[n], names[n]);
                if (n < names.size()) {
                    std::string rest;
                    for (; n < names.size(); ++n) rest += (rest.empty() ? "" : ", ") + names[n];
                    extras.emplace_back(column, Trimmed(table.headers[f]) + ": " + rest);
                }
                break;
            }
            case CsvColumn::Cassette:
                message = StoreNumber(r.cassette, sizeof r.cassette, text, IDS_CSV_BAD_NUMBER);
                break;
            case CsvColumn::Index:
                message = StoreNumber(r.index, sizeof r.index, text, IDS_CSV_BAD_NUMBER);
                break;
            case CsvColumn::Length: {
                int minutes = 0;
                if (text.empty()) break;
                // Digits are kept as written ("090"), as an export wrote them.
                if (IsDigits(text) && text.size() <= 3)
                    StoreRight(r.length, text);
                else if (!MinutesOf(text, minutes) || minutes > 999)
                    message = IDS_CSV_BAD_NUMBER;
                else
                    StoreRight(r.length, std::to_string(minutes));
                break;
            }
            case CsvColumn::Comment1:
                message = store.Text(r.comment1, sizeof r.comment1, text);
                break;
            case CsvColumn::Comment2:
                message = store.Text(r.comment2, sizeof r.comment2, text);
                break;
            case CsvColumn::Comment3:
                message = store.Text(r.comment3, sizeof r.comment3, text);
                break;
            case CsvColumn::Notes:
                // Put in front so that notes get the first free comment line, ahead of extras from
                // columns further left.
                if (!text.empty()) extras.insert(extras.begin(), {column, text});
                break;
            case CsvColumn::EntryDate:
                if (!text.empty() && !StoreDate(r.entryDate, text)) message = IDS_CSV_BAD_DATE;
                break;
            default: break;
            }
            if (message)
                problem(column, message);
            else if (store.cut)
                problem(column, IDS_CSV_CUT, false);
        }
        // The free comment lines take the extras, each from a line of its
        // own, wrapped at word ends.
        char(*comments[3])[61] = {&r.comment1, &r.comment2, &r.comment3};
        // Shared by all extras and only moving forward, so no text is written over one placed
        // before it.
        std::size_t line = 0;
        // A line is free only if it is blank in this row and no column is mapped to it. A mapped
        // comment column keeps its line even where its own field is empty.
        auto free = [&](std::size_t l) {
            return Trimmed(FieldText(*comments[l])).empty() &&
                   !std::any_of(import.mapping.begin(), import.mapping.end(), [&](int m) {
                       return m >= 0 && IsComment(static_cast<CsvColumn>(m)) &&
                              static_cast<std::size_t>(m - static_cast<int>(CsvColumn::Comment1)) ==
                                  l;
                   });
        };
        for (const auto& [column, text] : extras) {
            std::vector<std::string> lines = WrapWords(text, 60);
            std::size_t placed = 0;
            for (; placed < lines.size(); ++placed) {
                while (line < 3 && !free(line)) ++line;
                if (line == 3) break;
                StoreLeft(*comments[line++], lines[placed]);
            }
            // Reached when the comment lines ran out. If cutting is allowed, a partly placed text
            // is noted as cut and one with no line at all as having no room, and the row is kept.
            // Otherwise either case refuses the row.
            if (placed == lines.size()) continue;
            if (choices.cutToFit && placed > 0)
                problem(column, IDS_CSV_CUT, false);
            else
                problem(column, IDS_CSV_NO_ROOM, !choices.cutToFit);
        }
        if (!good) {
            // A refused row's notes say nothing the refusal does not.
            import.problems.erase(
                std::remove_if(import.problems.begin() + static_cast<long>(firstProblem),
                               import.problems.end(), [](const CsvProblem& p) { return !p.refused;
        }),
                import.problems.end());
        // Everything past this point is for accepted rows only, which keeps records and lines the
        // same length: the entry at one index tells the file line of the record at that index.
        continue;
    }
    import.cutTitles += titleCut;
    // Today's date stands in when there is no date column or its field is blank. The field is
    // cleared first and at most 8 of its 9 bytes are copied, so it stays terminated.
    if (!taken[static_cast<std::size_t>(CsvColumn::EntryDate)] || r.entryDate[0] == '\0') {
        std::memset(r.entryDate, 0, sizeof r.entryDate);
        std::memcpy(r.entryDate, today.data(), std::min<std::size_t>(today.size(), 8));
    }
    import.records.push_back(r);
    import.lines.push_back(row.line);
}
if (table.openQuoteLine) import.problems.push_back({table.openQuoteLine, -1, IDS_CSV_OPEN_QUOTE});
}

// False has two causes: no rows at all, which leaves the import empty, or no title column, which
// leaves it filled except for the records.
bool ImportCsvText(const DescLists& lists, std::string_view text, std::string_view today,
                   CsvImport& import, const ImportChoices& choices) {
    ImportTable table;
    if (!ReadCsvTable(text, choices.separator, table)) {
        import = CsvImport{};
        return false;
    }
    MapImportTable(lists, table, choices, today, import);
    return import.hasTitle;
}

// True means the file was read and has a title column, not that every row was accepted; refusals
// are in import.problems. The failure is set only when false is returned, and an empty file
// reports the missing title.
bool ImportCsvFile(const DescLists& lists, FileSystem& fs, const std::string& path,
                   std::string_view today, CsvImport& import, Failure& failure,
                   const ImportChoices& choices) {
    std::string text;
    if (int e = ReadWholeFile(fs, path, text)) {
        failure = {IDS_CSV_READ_FAILED, IDS_CSV_IMPORT_CAPTION, path, e};
        return false;
    }
    if (!ImportCsvText(lists, text, today, import, choices)) {
        failure = {IDS_CSV_NO_TITLE, IDS_CSV_IMPORT_CAPTION, path};
        return false;
    }
    return true;
}

// One choice a line: "column<TAB>header<TAB>field" with the field's position
// (-1 not imported), or "value<TAB>list<TAB>value<TAB>description", all folded
// but the description; then "cut<TAB>0" when long texts are refused.
ImportChoices LoadImportChoices(FileSystem& fs) {
    ImportChoices choices;
    std::string text;
    // A missing or unreadable file is no error; the import simply starts with the default choices.
    if (!fs.Exists(kImportChoicesFile) || ReadWholeFile(fs, kImportChoicesFile, text))
        return choices;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> parts;
        std::size_t p = i;
        // Runs up to and including the line's end so that an empty last part counts. A value saved
        // with an empty description ends in a tab and must still give four parts.
        while (p <= end) {
            std::size_t tab = text.find('\t', p);
            if (tab == std::string::npos || tab > end) tab = end;
            parts.push_back(text.substr(p, tab - p));
            p = tab + 1;
        }
        i = end + 1;
        // At most three digits, which keeps stoi from overflowing, and within the given range. A
        // position that no longer exists is thus ignored with its line, as is any line of another
        // shape.
        auto number = [](const std::string& s, int low, int high, int& n) {
            std::string digits = s[0] == '-' ? s.substr(1) : s;
            if (digits.empty() || digits.size() > 3 || !IsDigits(digits)) return false;
            n = std::stoi(s);
            return n >= low && n <= high;
        };
        int n = 0;
        if (parts.size() == 3 && parts[0] == "column" && number(parts[2], -1, kCsvTargets - 1, n))
            choices.columns[parts[1]] = n;
        else if (parts.size() == 4 && parts[0] == "value" && number(parts[1], 0, kListCount - 1, n))
            choices.values[{n, parts[2]}] = parts[3];
        else if (parts.size() == 2 && parts[0] == "cut")
            choices.cutToFit = parts[1] != "0";
    }
    return choices;
}

int SaveImportChoices(FileSystem& fs, const ImportChoices& choices) {
    std::string text;
    // A tab or line break inside a text would be read back as a separator, so each becomes a
    // blank.
    auto clean = [](std::string s) {
        for (char& c : s)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        return s;
    };
    for (const auto& [header, field] : choices.columns)
        text += "column\t" + clean(header) + "\t" + std::to_string(field) + "\n";
    for (const auto& [key, description] : choices.values)
        text += "value\t" + std::to_string(key.first) + "\t" + clean(key.second) + "\t" +
                clean(description) + "\n";
    // Nothing is written when cutting is allowed, so loading then relies on the value
    // ImportChoices starts with.
    if (!choices.cutToFit) text += "cut\t0\n";
    // The text goes to a file with ".new" added to its name and takes the real name's place only
    // at Commit.
    FileReplacement replacement(fs, kImportChoicesFile,
                                [](const std::string& t) { return t + ".new"; });
    bool flushFailed = false;
    int e = 0;
    // Each step runs only if the one before it succeeded, so e holds the first error. Any failure,
    // that of Commit included, abandons the new file.
    if ((e = replacement.Create()) == 0 &&
        (e = fs.Write(replacement.Fd(), text.data(), text.size())) == 0 &&
        (e = replacement.Finish(flushFailed)) == 0)
        e = replacement.Commit({}).error;
    if (e) replacement.Abandon();
    return e;
}
