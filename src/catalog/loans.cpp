/*
 * Keeps the loans of a catalog as a LoanBook in memory and as a text file beside the catalog, and
 * builds a view file of the titles on loan. ReadLoans and WriteLoans both pass through ParseLoans,
 * so a book that could not be read back is not written. Records and loans meet through
 * CassetteKey, which gives the trimmed cassette number or an empty string that matches no loan.
 * Dates stay as YYYY-MM-DD text, whose fixed width lets plain string comparison order them by
 * time.
 */
#include "catalog/loans.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include "resources/stringids.h"
#include "storage/recordstream.h"
#include "storage/replacefile.h"

namespace {

std::string WithExtension(const std::string& name, const char* extension) {
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/films" becomes "a.b/films.lon",
    // while "films.dat" becomes "films.lon".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + extension;
    return name.substr(0, dot) + extension;
}

bool ValidCassette(std::string_view text) {
    // Four characters are what the record's five-byte cassette field holds beside its NUL.
    if (text.empty() || text.size() > 4) return false;
    // Blanks, tabs and line ends are refused, so a number can stand as one field of a line. The
    // unsigned cast lets bytes above 0x7F through, which a signed char would put below the blank.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

// Splits `line` at tabs into exactly `count` fields.
bool Fields(std::string_view line, std::size_t count, std::vector<std::string_view>& out) {
    out.clear();
    while (true) {
        const std::size_t tab = line.find('\t');
        // Adjacent tabs yield an empty field, which is how a loan without a due date keeps its
        // four fields: "12", the date lent, "", the borrower. The views point into the caller's
        // bytes and last only as long as those do.
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return out.size() == count;
}

void NoteBorrower(LoanBook& book, const std::string& name) {
    // The comparison is exact, and a name must not be added twice, because ParseLoans refuses a
    // book with a repeated N line.
    if (std::find(book.borrowers.begin(), book.borrowers.end(), name) == book.borrowers.end())
        book.borrowers.push_back(name);
}

// Cassette numbers in their order as numbers, where they are ones.
bool CassetteBefore(const std::string& a, const std::string& b) {
    const bool an = std::all_of(a.begin(), a.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool bn = std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Of two numbers the one with fewer digits comes first, so "9" precedes "10", which plain text
    // order would reverse. Leading zeros count as digits: "007" sorts after "10".
    if (an && bn && a.size() != b.size()) return a.size() < b.size();
    // Numbers come before anything else, so "120" precedes "A1".
    if (an != bn) return an;
    return a < b;
}

Failure Fail(int message, const std::string& file, int error) {
    return Failure(message, IDS_LOAN_CAPTION, file, error);
}

}  // namespace

std::string LoansFileName(const std::string& catalog) {
    return catalog.empty() ? std::string() : WithExtension(catalog, ".lon");
}

std::string LoansBackupName(const std::string& catalog) {
    return catalog.empty() ? std::string() : WithExtension(catalog, ".lbk");
}

std::string CassetteKey(const CatalogRecord& record) {
    std::string key = Trimmed(FieldText(record.cassette));
    // A number the file cannot hold (a control byte read from a damaged
    // record) is no number to lend by.
    return ValidCassette(key) ? key : std::string();
}

bool ValidLoanDate(std::string_view t) {
    // The shape and the digits are checked before the conversions below, so std::stoi gets digits
    // only and cannot throw.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (t[i] < '0' || t[i] > '9') return false;
    const int year = std::stoi(std::string(t.substr(0, 4)));
    const int month = std::stoi(std::string(t.substr(5, 2)));
    const int day = std::stoi(std::string(t.substr(8, 2)));
    // The month must be known to lie in 1 to 12 before it indexes kDays.
    if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024-02-29 is accepted as 28 + 1 days; 1900-02-29 is not, since 1900 divides by 100 but not
    // by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool ValidBorrower(std::string_view name) {
    if (name.empty() || name.size() > kBorrowerSize) return false;
    // As the Lend box keeps a name, so that one chosen from those offered
    // is the same name.
    if (Trimmed(name) != name) return false;
    return FirstControlCharacter(name) == std::string_view::npos;
}

std::string LoansBytes(const LoanBook& book) {
    std::string out(kLoansMagic);
    // The file puts the borrower last, while the Loan struct has it second; ParseLoans reorders
    // the fields to match. Nothing is checked here.
    for (const Loan& l : book.loans)
        out += "L\t" + l.cassette + "\t" + l.since + "\t" + l.due + "\t" + l.borrower + "\n";
    for (const std::string& name : book.borrowers) out += "N\t" + name + "\n";
    return out;
}

bool ParseLoans(std::string_view bytes, LoanBook& book) {
    book = LoanBook{};
    if (bytes.substr(0, kLoansMagic.size()) != kLoansMagic) return false;
    bytes.remove_prefix(kLoansMagic.size());
    // Lines gather in a local book, so a refusal at any point leaves the caller's book empty, not
    // half filled.
    LoanBook read;
    std::set<std::string> lent, named;
    std::vector<std::string_view> f;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // A line without its end is a file cut short.
        if (end == std::string_view::npos) return false;
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (line.substr(0, 2) == "L\t") {
            if (!Fields(line.substr(2), 4, f)) return false;
            // Fields 0 to 3 are cassette, since, due and borrower, put here in the struct's order.
            Loan loan{std::string(f[0]), std::string(f[3]), std::string(f[1]), std::string(f[2])};
            if (!ValidCassette(loan.cassette) || !ValidLoanDate(loan.since) ||
                !ValidBorrower(loan.borrower))
                return false;
            // Text comparison is enough once both dates are valid; a due date equal to the date
            // lent is accepted.
            if (!loan.due.empty() && (!ValidLoanDate(loan.due) || loan.due < loan.since))
                return false;
            // The set refuses a second loan of one cassette, which FindLoan and ReturnCassette
            // rely on, as they stop at the first match.
            if (!lent.insert(loan.cassette).second) return false;
            read.loans.push_back(std::move(loan));
        } else if (line.substr(0, 2) == "N\t") {
            const std::string name(line.substr(2));
            if (!ValidBorrower(name) || !named.insert(name).second) return false;
            read.borrowers.push_back(name);
        } else {
            return false;
        }
    }
    // Every borrower of a loan is among the names offered.
    for (const Loan& l : read.loans)
        if (!named.count(l.borrower)) return false;
    // Reached only after the borrowers are checked, which waits for the last line because N lines
    // may follow the loans that need them.
    book = std::move(read);
    return true;
}

LoansState ReadLoans(FileSystem& fs, const std::string& catalog, LoanBook& book, Failure& failure) {
    book = LoanBook{};
    failure = Failure{};
    const std::string path = LoansFileName(catalog);
    // A catalog without a name has no loans file name either and counts as having no loans.
    if (path.empty() || !fs.Exists(path)) return LoansState::None;
    std::string bytes;
    if (int e = ReadWholeFile(fs, path, bytes)) {
        failure = Fail(IDS_LOAN_UNREADABLE, path, e);
        return LoansState::Unreadable;
    }
    if (!ParseLoans(bytes, book)) {
        // The bytes were read but are not a loans file, so there is no system error to pass on and
        // EINVAL stands in for it.
        failure = Fail(IDS_LOAN_UNREADABLE, path, EINVAL);
        return LoansState::Unreadable;
    }
    return LoansState::Read;
}

Failure WriteLoans(FileSystem& fs, const std::string& catalog, const LoanBook& book) {
    // The order is fixed: check the bytes, create the work file, write, finish, and commit last.
    // Until the commit, a failure abandons only the ".new" file.
    const std::string bytes = LoansBytes(book);
    const std::string path = LoansFileName(catalog);
    // A file the reader would refuse locks every loan until it is mended.
    if (LoanBook check; !ParseLoans(bytes, check)) return Fail(IDS_LOAN_WRITE, path, EINVAL);
    // The first loans file has no previous one to keep.
    FileReplacement r(
        fs, path, [](const std::string& t) { return t + ".new"; },
        fs.Exists(path) ? FileReplacement::NameRule(LoansBackupName) : nullptr);
    if (int e = r.Create()) return Fail(IDS_LOAN_WRITE, r.Work(), e);
    if (int e = fs.Write(r.Fd(), bytes.data(), bytes.size())) {
        r.Abandon();
        return Fail(IDS_LOAN_WRITE, r.Work(), e);
    }
    bool flushFailed = false;
    if (int e = r.Finish(flushFailed)) {
        r.Abandon();
        return Fail(IDS_LOAN_WRITE, r.Work(), e);
    }
    const Failure placed = r.Commit({});
    if (placed.error) {
        r.Abandon();
        // The commit may fail without naming a file; the target is named then, so the message
        // always has one.
        return Fail(IDS_LOAN_WRITE, placed.file.empty() ? r.Target() : placed.file, placed.error);
    }
    return {};
}

Failure CopyLoans(FileSystem& fs, const std::string& from, const std::string& to) {
    LoanBook book;
    Failure failure;
    // None is a success that leaves the target's loans alone, whereas a book that was read is
    // written even when it holds no loans.
    switch (ReadLoans(fs, from, book, failure)) {
    case LoansState::None: return {};
    case LoansState::Unreadable: return failure;
    case LoansState::Read: break;
    }
    return WriteLoans(fs, to, book);
}

// The pointer refers into book.loans and is void once a loan is added, erased or the book
// replaced.
const Loan* FindLoan(const LoanBook& book, std::string_view cassette) {
    // An empty key comes from a record without a usable cassette number, which is never on loan.
    if (cassette.empty()) return nullptr;
    for (const Loan& l : book.loans)
        if (l.cassette == cassette) return &l;
    return nullptr;
}

bool LendCassette(LoanBook& book, const Loan& loan) {
    // Also false for an empty cassette. The name and dates are not checked here; a bad one is
    // caught when WriteLoans parses its own bytes.
    if (loan.cassette.empty() || FindLoan(book, loan.cassette)) return false;
    book.loans.push_back(loan);
    NoteBorrower(book, loan.borrower);
    return true;
}

bool ReturnCassette(LoanBook& book, std::string_view cassette) {
    auto it = std::find_if(book.loans.begin(), book.loans.end(),
                           [&](const Loan& l) { return l.cassette == cassette; });
    if (it == book.loans.end()) return false;
    // The borrower's name stays in the book, to be offered again.
    book.loans.erase(it);
    return true;
}

bool Overdue(const Loan& loan, std::string_view today) {
    // A cassette due 2024-03-10 is not overdue on that day, but is on 2024-03-11.
    return !loan.due.empty() && today > std::string_view(loan.due);
}

std::string LoanText(const Loan& loan, std::string_view today) {
    std::string text = "On loan to " + loan.borrower + " since " + loan.since;
    if (!loan.due.empty()) text += ", due " + loan.due;
    if (Overdue(loan, today)) text += ", overdue";
    return text;
}

std::string CassetteLoanHeading(const Loan& loan, std::string_view today) {
    std::string text = LoanText(loan, today);
    // Lowers the "O" of "On loan to", which LoanText puts first; a change of that wording must be
    // matched here.
    text[0] = 'o';
    return "Cassette " + loan.cassette + ": " + text;
}

long WriteLoansView(FileSystem& fs, const std::string& catalog, const std::string& result,
                    const LoanBook& book, std::string_view today, Failures& failures,
                    std::vector<std::string>* untitled) {
    if (untitled) untitled->clear();
    // The loans in the order the view shows them.
    std::vector<const Loan*> order;
    // The pointers refer into `book`, which must stay unchanged until the view is written.
    for (const Loan& l : book.loans) order.push_back(&l);
    std::stable_sort(order.begin(), order.end(), [&](const Loan* a, const Loan* b) {
        const bool ao = Overdue(*a, today), bo = Overdue(*b, today);
        if (ao != bo) return ao;
        // Overdue loans with the same due date fall through to the order by cassette number.
        if (ao && a->due != b->due) return a->due < b->due;
        return CassetteBefore(a->cassette, b->cassette);
    });
    std::map<std::string, std::vector<CatalogRecord>> titles;
    // An entry for each lent cassette, even with no titles yet, lets the scan below tell a title
    // on loan by a lookup alone.
    for (const Loan* l : order) titles[l->cassette];

    int in = -1;
    if (fs.Exists(catalog)) {
        if (int e = fs.Open(catalog, FileSystem::Mode::Read, in)) {
            failures.emplace_back(IDS_LOAN_VIEW_READ, IDS_LOAN_CAPTION, catalog, e);
            return -1;
        }
        RecordReader<CatalogRecord> reader(fs, in);
        CatalogRecord r;
        int e = 0;
        while (reader.Next(r, e)) {
            // One pass over the catalog keeps only records on lent cassettes, each list in the
            // catalog's order.
            auto it = titles.find(CassetteKey(r));
            if (it != titles.end()) it->second.push_back(r);
        }
        fs.Close(in);
        // A catalog that ends in part of a record still shows its titles.
        if (e && !reader.EndedInFragment()) {
            failures.emplace_back(IDS_LOAN_VIEW_READ, IDS_LOAN_CAPTION, catalog, e);
            return -1;
        }
    }

    int out = -1;
    // A result under the catalog's own name is refused before a file is created, as the view would
    // take the catalog's place.
    if (result == catalog || CreateWorkFile(fs, result, out) != 0) {
        failures.emplace_back(IDS_LOAN_VIEW_WRITE, IDS_LOAN_CAPTION, result, EACCES);
        return -1;
    }
    RecordWriter<CatalogRecord> writer(fs, out);
    long written = 0;
    int e = 0;
    for (const Loan* l : order) {
        std::vector<CatalogRecord>& on = titles[l->cassette];
        if (on.empty()) {
            CatalogRecord none;
            BlankRecord(none);
            // The title and the cassette are what UntitledLoanRecord later compares, the cassette
            // read back through CassetteKey.
            StoreLeft(none.title, kNoTitleOnCassette);
            StoreRight(none.cassette, l->cassette);
            StoreLeft(none.comment1, LoanText(*l, today));
            on.push_back(none);
            if (untitled) untitled->push_back(l->cassette);
        }
        for (const CatalogRecord& r : on) {
            if ((e = writer.Write(r)) != 0) break;
            ++written;
        }
        // The break above leaves only the inner loop; this one stops the remaining cassettes.
        if (e) break;
    }
    if (!e) e = writer.Flush();
    // The file is closed after a failed write too, and a failing close counts as a failed view.
    // The earlier error is the one reported.
    const int closed = fs.Close(out);
    if (e || closed) {
        // No partial view is left behind, and `untitled` is emptied to match.
        fs.Remove(result);
        if (untitled) untitled->clear();
        failures.emplace_back(IDS_LOAN_VIEW_WRITE, IDS_LOAN_CAPTION, result, e ? e : closed);
        return -1;
    }
    return written;
}

bool UntitledLoanRecord(const std::vector<std::string>& untitled, const CatalogRecord& record) {
    const std::string cassette = CassetteKey(record);
    return !cassette.empty() &&
           std::find(untitled.begin(), untitled.end(), cassette) != untitled.end() &&
           Trimmed(FieldText(record.title)) == kNoTitleOnCassette;
}

long LoansOut(const LoanBook& book, const std::vector<std::string>* cassettes) {
    if (!cassettes) return static_cast<long>(book.loans.size());
    // A set, because several titles may share a cassette: three titles on cassette "12" count as
    // one loan.
    std::set<std::string> shown(cassettes->begin(), cassettes->end());
    return static_cast<long>(std::count_if(book.loans.begin(), book.loans.end(),
                                           [&](const Loan& l) { return shown.count(l.cassette); }));
}

long LoansOutIn(FileSystem& fs, const std::string& path, const LoanBook& book, int& error) {
    error = 0;
    // With nothing lent the answer is 0 without opening the file.
    if (book.loans.empty() || !fs.Exists(path)) return 0;
    int fd = -1;
    if ((error = fs.Open(path, FileSystem::Mode::Read, fd)) != 0) return -1;
    std::vector<std::string> cassettes;
    RecordReader<CatalogRecord> reader(fs, fd);
    CatalogRecord r;
    while (reader.Next(r, error)) cassettes.push_back(CassetteKey(r));
    fs.Close(fd);
    if (error && !reader.EndedInFragment()) return -1;
    // A partial last record is no failure here, so its error is cleared before the count is
    // returned.
    error = 0;
    return LoansOut(book, &cassettes);
}
