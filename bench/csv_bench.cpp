// Import CSV as the program runs it: the full benchmark catalog exported
// as CSV, read, previewed and queued as 32767 pending additions into an
// empty catalog, beside reading the same file with cat. The same for the
// catalog written as a Tellico collection file (zip and XML).

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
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
#include "storage/fieldtext.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::temp_directory_path() / "lumitape-bench-csv";

std::string BenchCsv() {
    fs::create_directories(kFolder);
    std::string csv = (kFolder / "titles.csv").string();
    Failure failure;
    DescLists lists;
    DefaultDescLists(lists, failure);
    if (!fs::exists(csv) &&
        ExportCsvFile(lists, PosixFileSystem(), BenchCatalog(), csv, failure) < 0)
        std::abort();
    return csv;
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

// The benchmark catalog as a Tellico video collection, zipped as Tellico
// saves one.
std::string BenchTellico() {
    fs::create_directories(kFolder);
    std::string tc = (kFolder / "titles.tc").string();
    if (fs::exists(tc)) return tc;
    std::ifstream in(BenchCatalog(), std::ios::binary);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tellico "
        "xmlns=\"http://periapsis.org/tellico/\" syntaxVersion=\"11\">\n"
        " <collection title=\"Bench\" type=\"3\">\n";
    CatalogRecord r;
    for (long id = 1; in.read(reinterpret_cast<char*>(&r), sizeof r); ++id) {
        xml += "  <entry id=\"" + std::to_string(id) + "\">\n   <title>" +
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
    if (!archive) std::abort();
    zip_source_t* source = zip_source_buffer(archive, xml.data(), xml.size(), 0);
    if (!source || zip_file_add(archive, kTellicoDocument, source, 0) < 0 ||
        zip_close(archive) != 0)
        std::abort();
    return tc;
}

// What no import can beat: the file read once, by cat.
void CatFloor(benchmark::State& state) {
    std::string command = "cat " + BenchCsv() + " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
}

// The file chosen in the Import CSV box, previewed and queued.
void Import(benchmark::State& state, const std::string& file) {
    fs::path previous = fs::current_path();
    fs::current_path(kFolder);
    // An empty catalog, so that every row is queued.
    std::ofstream("lumidata.dat", std::ios::trunc);
    TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    TestDriver::DrainPostedMessages();
    int queued = 0;
    long iterations = 0;
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++iterations;
        TestDriver::OnDialog(kImportCsvFileTemplate, [&file](HWND box) {
            TestDriver::Type(box, IDC_FILE_NAME, fs::path(file).filename().string());
            TestDriver::PressKey(box, Qt::Key_Return);
        });
        TestDriver::OnDialog(kImportCsvTemplate,
                             [](HWND box) { TestDriver::PressKey(box, Qt::Key_Return); });
        SendMessage(window, WM_COMMAND, IDM_IMPORTCSV, 0);
        TestDriver::DrainPostedMessages();
        state.PauseTiming();
        queued = CountTransactions(SessionOf<Session>(window).PendingTransactions);
        FreeTransactions(SessionOf<Session>(window).PendingTransactions);
        TestDriver::ClearMessageBoxes();
        state.ResumeTiming();
    }
    double importMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count() /
        static_cast<double>(iterations);
    if (queued != 32767) state.SkipWithError("not every row was queued");
    // The floor in the same run, and how many times it the import takes.
    std::string cat = "cat " + file + " > /dev/null";
    auto catStarted = std::chrono::steady_clock::now();
    if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");
    double catMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - catStarted)
            .count();
    state.counters["cat_ms"] = catMs;
    state.counters["times_cat"] = importMs / catMs;
    state.counters["rows_queued"] = queued;
    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    fs::current_path(previous);
}

void ImportCsv(benchmark::State& state) { Import(state, BenchCsv()); }
void ImportTellico(benchmark::State& state) { Import(state, BenchTellico()); }

}  // namespace

BENCHMARK(CatFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportTellico)->Unit(benchmark::kMillisecond);
