// A loans file of any content beside a catalog of a few records: read,
// written anew, which must read back the same, and turned into the view of
// titles on loan.
#include <set>
#include <string>
#include <vector>

#include "catalog/loans.h"
#include "fuzz.h"
#include "memoryfs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    MemoryFileSystem fs;
    std::string catalog;
    // Gives 0 to 3 records; a first byte of 7 gives 3. Records past the end of the input are
    // zero-filled, so the catalog is a whole number of records in any case.
    const int records = in.Byte() % 4;
    for (int i = 0; i < records; ++i) {
        CatalogRecord r = in.Record();
        catalog.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    fs.Put("lumidata.dat", catalog);
    fs.Put("lumidata.lon", std::string(in.Rest()));
    LoanBook book;
    Failure failure;
    const LoansState state = ReadLoans(fs, "lumidata.dat", book, failure);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    FUZZ_CHECK(state != LoansState::None);
    if (state == LoansState::Unreadable) {
        FUZZ_CHECK(book.loans.empty() && book.borrowers.empty());
        FUZZ_CHECK(failure.Failed());
        return 0;
    }
    // The set drops duplicates, so equal sizes prove that no borrower is listed twice.
    std::set<std::string> names(book.borrowers.begin(), book.borrowers.end());
    FUZZ_CHECK(names.size() == book.borrowers.size());
    for (const Loan& l : book.loans) {
        FUZZ_CHECK(!l.cassette.empty() && l.cassette.size() <= 4);
        FUZZ_CHECK(ValidBorrower(l.borrower) && names.count(l.borrower));
        // Comparing addresses also proves that cassettes are unique: of two loans with the same
        // cassette, the lookup could return only one, and the other would fail here.
        FUZZ_CHECK(FindLoan(book, l.cassette) == &l);
    }

    FUZZ_CHECK(WriteLoans(fs, "lumidata.dat", book).Ok());
    LoanBook again;
    FUZZ_CHECK(ReadLoans(fs, "lumidata.dat", again, failure) == LoansState::Read);
    FUZZ_CHECK(again == book);
    // The file must hold exactly the bytes LoansBytes builds, which is stricter than reading back
    // as an equal book.
    std::string bytes;
    FUZZ_CHECK(fs.Get("lumidata.lon", bytes) && bytes == LoansBytes(book));

    Failures failures;
    std::vector<std::string> untitled;
    const long shown =
        WriteLoansView(fs, "lumidata.dat", "view.dat", book, "2027-01-04", failures, &untitled);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    // Each loan needs at least one line, and a cassette with several titles may take more, hence
    // no test for equality.
    FUZZ_CHECK(shown >= static_cast<long>(book.loans.size()) && failures.empty());
    std::string view;
    FUZZ_CHECK(fs.Get("view.dat", view));
    FUZZ_CHECK(view.size() == static_cast<std::size_t>(shown) * sizeof(CatalogRecord));
    // The lines of cassettes without titles are told apart from every
    // title of the catalog, whatever its text: one line each.
    std::set<std::string> titled;
    for (std::size_t at = 0; at < catalog.size(); at += sizeof(CatalogRecord)) {
        CatalogRecord r;
        std::memcpy(&r, catalog.data() + at, sizeof r);
        titled.insert(CassetteKey(r));
    }
    std::size_t lines = 0;
    for (std::size_t at = 0; at < view.size(); at += sizeof(CatalogRecord)) {
        CatalogRecord r;
        std::memcpy(&r, view.data() + at, sizeof r);
        FUZZ_CHECK(FindLoan(book, CassetteKey(r)) != nullptr);
        if (UntitledLoanRecord(untitled, r)) {
            FUZZ_CHECK(!titled.count(CassetteKey(r)));
            ++lines;
        }
    }
    // Together with the check above, this ties the number of marked lines to the list that
    // WriteLoansView filled in.
    FUZZ_CHECK(lines == untitled.size());
    return 0;
}
