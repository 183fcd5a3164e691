// Case translation of any catalog's titles and names, and the case rules on
// any field.
#include <cstring>
#include <string>

#include "files/translatecase.h"
#include "fuzz.h"
#include "memoryfs.h"

namespace {

// The bytes the pass may change: the title and the four names.
bool MayChange(std::size_t offset) {
    // The start belongs to the field and start + width no longer does.
    auto in = [offset](std::size_t start, std::size_t width) {
        return offset >= start && offset < start + width;
    };
    // Takes the three actor fields as one block from actor1, which holds only while they lie next
    // to each other with the same width.
    return in(offsetof(CatalogRecord, title), sizeof(CatalogRecord::title)) ||
           in(offsetof(CatalogRecord, actor1), 3 * sizeof(CatalogRecord::actor1)) ||
           in(offsetof(CatalogRecord, director), sizeof(CatalogRecord::director));
}

// The remainder by 3 picks the style, so every byte value gives a valid one.
CaseStyle StyleOf(std::uint8_t b) {
    return b % 3 == 0 ? CaseStyle::Unchanged : b % 3 == 1 ? CaseStyle::Normal : CaseStyle::Upper;
}

// The rules change letters a-z and A-Z only, and nothing from the last
// byte or the first NUL on.
void CheckRule(std::string_view field, void (*rule)(char*, std::size_t)) {
    // Without this return, size() - 1 below would wrap around for an empty field.
    if (field.empty()) return;
    std::string text(field);
    rule(text.data(), text.size());
    // With no NUL, find gives npos and the last byte is the limit. For "abc" end is 2, so the c
    // must stay; for five bytes with a NUL at 2, end is also 2 and the bytes behind it must stay.
    std::size_t end = std::min(field.find('\0'), field.size() - 1);
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (i >= end) {
            FUZZ_CHECK(text[i] == field[i]);
        } else if (text[i] != field[i]) {
            // Comparing in lower case lets a letter change only into its own other case.
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
            FUZZ_CHECK(lower(text[i]) == lower(field[i]));
            FUZZ_CHECK((field[i] >= 'a' && field[i] <= 'z') ||
                       (field[i] >= 'A' && field[i] <= 'Z'));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    std::uint8_t styles = in.Byte();
    // Dividing by 3 first makes the two styles independent. A byte of 5 gives titles 5 % 3 = 2,
    // Upper, and names 5 / 3 = 1, Normal.
    CaseStyle titles = StyleOf(styles), names = StyleOf(styles / 3);
    std::string field(in.Bytes(in.Byte() % 70));
    CheckRule(field, NormalizeCase);
    CheckRule(field, UpperCase);

    std::string bytes(in.Rest());
    MemoryFileSystem fs;
    fs.Put("lumidata.dat", bytes);
    // A backup already present shows both endings: a failed pass must leave it alone, a finished
    // one must replace it.
    fs.Put("lumidata.bak", "older backup");
    CaseFileNames files = CaseTranslationFileNames("lumidata.dat");
    int processed = 0;
    Failures failures;
    CaseOutcome outcome = TranslateCatalogCase(
        fs, files, titles, names, [](int) {}, processed, failures);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    // The new file must be gone whether the pass failed or not; field only serves as a place to
    // read into.
    FUZZ_CHECK(!fs.Get(files.newFile, field));

    std::string now, backup;
    FUZZ_CHECK(fs.Get("lumidata.dat", now));
    FUZZ_CHECK(fs.Get("lumidata.bak", backup));
    if (outcome == CaseOutcome::Failed) {
        FUZZ_CHECK(!failures.empty());
        FUZZ_CHECK(now == bytes);
        FUZZ_CHECK(backup == "older backup");
        return 0;
    }
    FUZZ_CHECK(outcome == CaseOutcome::Replaced && failures.empty());
    // So a catalog with a cut-off last record has to end as Failed.
    FUZZ_CHECK(bytes.size() % kRecordSize == 0);
    FUZZ_CHECK(backup == bytes);
    FUZZ_CHECK(now.size() == bytes.size());
    FUZZ_CHECK(static_cast<std::size_t>(processed) == bytes.size() / kRecordSize);
    // The remainder is the byte's offset within its own record, which is what MayChange expects.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!MayChange(i % kRecordSize)) FUZZ_CHECK(now[i] == bytes[i]);
    // Record by record, the pass is the record rule.
    for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
        CatalogRecord r;
        std::memcpy(&r, bytes.data() + at, kRecordSize);
        TranslateRecordCase(r, titles, names);
        FUZZ_CHECK(now.compare(at, kRecordSize, RecordBytes(r)) == 0);
    }
    return 0;
}
