// Import CSV as the program runs it: the full benchmark catalog exported
// as CSV, read, previewed and queued as 32767 pending additions into an
// empty catalog, beside reading the same file with cat, one after the
// other in every iteration. Each import must queue the catalog's own
// records. The same for the catalog written as a Tellico collection file
// (zip and XML), whose import must queue every title.

#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
#include "benchrecords.h"
#include "catalog/catalogsession_wnd.h"
#include "descriptions/desclists.h"
#include "files/csv.h"
#include "files/csvimport.h"
#include "files/tellico.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "resources/ids_csv.h"
#include "resources/ids_files.h"
#include "sidebyside.h"
#include "storage/fieldtext.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

namespace {

namespace fs = std::filesystem;

bool ByBytes(const CatalogRecord& a, const CatalogRecord& b) {
    return std::memcmp(&a, &b, sizeof a) < 0;
}

// Import CSV of `name` in `folder` from the menu, its boxes answered, into
// an empty catalog, beside `cat` copying the same file, in every iteration;
// `check` is given each import's queued transactions. The folder is
// removed afterwards; `counter` is the file's size in MB.
void ImportBesideCat(benchmark::State& state, const fs::path& folder, const std::string& name,
                     const char* counter,
                     const std::function<void(const TransactionNode*)>& check) {
    const std::string file = (folder / name).string();
    const std::string copy = (folder / ("copy" + fs::path(name).extension().string())).string();
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    // An empty catalog, so that every row is queued.
    std::ofstream("lumidata.dat", std::ios::trunc).flush();
    TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    TestDriver::DrainPostedMessages();
    SideBySide timing;
    for (auto _ : state) {
        TestDriver::OnDialog(kImportCsvFileTemplate, [name](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, name);
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::OnDialog(kImportCsvTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        state.SetIterationTime(timing.TimeCommand([&] {
            SendMessage(window, WM_COMMAND, IDM_IMPORTCSV, 0);
            TestDriver::DrainPostedMessages();
        }));
        TransactionNode*& pending = SessionOf<Session>(window).PendingTransactions;
        check(pending);
        FreeTransactions(pending);
        TestDriver::ClearMessageBoxes();
        fs::remove(copy);
        timing.TimePeer([&] { Require(RunChildStatus({"cat", file}, copy) == 0, "cat failed"); });
    }
    state.counters[counter] = static_cast<double>(fs::file_size(file)) / 1e6;
    timing.Report(state);
    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    fs::current_path(previous);
    fs::remove_all(folder);
}

void ImportCsv(benchmark::State& state) {
    const fs::path folder = FreshBenchFolder("lumitape-bench-csv");
    const std::string csv = (folder / "titles.csv").string();
    {
        Failure failure;
        DescLists lists;
        DefaultDescLists(lists, failure);
        Require(ExportCsvFile(lists, PosixFileSystem(), BenchCatalog(), csv, failure) >= 0,
                "cannot export the benchmark catalog as CSV");
    }
    std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    std::sort(catalog.begin(), catalog.end(), ByBytes);
    const std::string expected = CatalogBytesOf(catalog);

    ImportBesideCat(state, folder, "titles.csv", "csv_MB", [&](const TransactionNode* pending) {
        std::vector<CatalogRecord> queued;
        bool additions = true;
        for (const TransactionNode* t = pending; t; t = t->next) {
            additions = additions && t->code == 'A';
            queued.push_back(t->record);
        }
        Require(additions && std::is_sorted(queued.begin(), queued.end(), KeyLess),
                "the import did not queue additions in the catalog's order");
        std::sort(queued.begin(), queued.end(), ByBytes);
        Require(CatalogBytesOf(queued) == expected,
                "the import did not queue the exported catalog's records");
    });
}

std::string Escaped(std::string_view cp1252) {
    std::string out;
    for (char c : Cp1252ToUtf8(Trimmed(cp1252))) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// A stored "Last,First" as Tellico writes a name.
std::string Name(std::string_view stored) {
    std::string t = Trimmed(stored);
    const std::size_t comma = t.find(',');
    if (comma == std::string::npos) return Escaped(t);
    return Escaped(Trimmed(t.substr(comma + 1)) + " " + Trimmed(t.substr(0, comma)));
}

// The records as a Tellico video collection, zipped as Tellico saves one.
void WriteTellico(const std::vector<CatalogRecord>& records, const std::string& tc) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tellico "
        "xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">\n"
        " <collection title=\"Bench\" type=\"3\">\n";
    long id = 0;
    for (const CatalogRecord& r : records) {
        xml += "  <entry id=\"" + std::to_string(++id) + "\">\n   <title>" +
               Escaped(FieldText(r.title)) + "</title>\n   <year>" + Escaped(FieldText(r.year)) +
               "</year>\n   <directors><director>" + Name(FieldText(r.director)) +
               "</director></directors>\n   <casts>";
        for (const auto* actor : {&r.actor1, &r.actor2, &r.actor3})
            if (Trimmed(FieldText(*actor)).size() > 1)
                xml += "<cast><column>" + Name(FieldText(*actor)) + "</column></cast>";
        xml += "</casts>\n   <running-time>" + Escaped(FieldText(r.length)) +
               "</running-time>\n   <comments>" + Escaped(FieldText(r.comment1)) +
               "</comments>\n  </entry>\n";
    }
    xml += " </collection>\n</tellico>\n";
    int error = 0;
    zip_t* archive = zip_open(tc.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    Require(archive != nullptr, "cannot create " + tc);
    zip_source_t* source = zip_source_buffer(archive, xml.data(), xml.size(), 0);
    Require(source && zip_file_add(archive, kTellicoDocument, source, 0) >= 0 &&
                zip_close(archive) == 0,
            "cannot write " + tc);
}

void ImportTellico(benchmark::State& state) {
    const fs::path folder = FreshBenchFolder("lumitape-bench-tellico");
    const std::string tc = (folder / "titles.tc").string();
    const std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    WriteTellico(catalog, tc);

    // Every entry queued as an addition, with its title.
    ImportBesideCat(state, folder, "titles.tc", "tc_MB", [&](const TransactionNode* pending) {
        std::vector<std::string> titles;
        bool additions = true;
        for (const TransactionNode* t = pending; t; t = t->next) {
            additions = additions && t->code == 'A';
            titles.emplace_back(FieldText(t->record.title));
        }
        std::vector<std::string> expected;
        for (const CatalogRecord& r : catalog) expected.emplace_back(FieldText(r.title));
        std::sort(titles.begin(), titles.end());
        std::sort(expected.begin(), expected.end());
        Require(additions && titles == expected,
                "the import did not queue every title of the collection");
    });
}

}  // namespace

BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(ImportTellico)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
