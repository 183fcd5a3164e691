// The report of the full benchmark catalog, in the long format, printed
// through the PDF file printer beside cups-filters' texttopdf making a PDF
// of the same report printed straight to a port (its pages hold the same
// records as the printer's), one after the other in every iteration.
// Before and after the loop the job's file is read back: its page count,
// and its text as pdftotext reads it, word for word what the job drew and
// the port's pages hold. The timed jobs log no text, as the program keeps
// no such log.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/session.h"
#include "benchcatalog.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "printing/printerchoice.h"
#include "reportwindow.h"
#include "resources/commandids.h"
#include "resources/ids_about.h"
#include "sidebyside.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTextToPdf[] = "/usr/lib/cups/filter/texttopdf";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Every job of the run prints the same header, the port's too: the clock
// is set before the window is made, and reset after it is gone.
struct FixedClock {
    FixedClock() {
        std::tm start{};
        start.tm_year = 127;
        start.tm_mday = 4;
        TestDriver::SetClock(start);
    }
    ~FixedClock() { TestDriver::ResetClock(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

struct PdfFixture : FixedClock, ReportWindow {
    PdfFixture() : ReportWindow("lumitape-bench-pdf", "report.txt") {
        // The report's text, for texttopdf.
        std::ofstream(folder / "report.txt");
        session->ThePrinterChoice.DirectPort = 1;
        SendMessage(window, WM_COMMAND, IDM_PRINTFILE, 0);
        session->ThePrinterChoice = PrinterChoice{};
        session->ThePrinterChoice.DeviceName = "PDF file";
        session->ThePrinterChoice.DriverName = "PDF.DRV";
        session->ThePrinterChoice.PortName = "FILE:";
    }
    ~PdfFixture() { TestDriver::ClearPrintJobs(); }

    fs::path Ours() const { return folder / "report.pdf"; }
    void Print() {
        TestDriver::ClearPrintJobs();
        TestDriver::AnswerPrintFiles({Ours().string()});
        SendMessage(window, WM_COMMAND, IDM_PRINTFILE, 0);
    }
};

std::string PdfInfo(const fs::path& pdf, const std::string& field) {
    const fs::path out = pdf.string() + ".info";
    if (!RunChild({"pdfinfo", pdf.string()}, out.string())) return {};
    std::istringstream in(ReadAll(out));
    fs::remove(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) {
            std::string value = line.substr(field.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    return {};
}

// The pages of a report printed straight to a port.
std::vector<std::string> PortPages(const std::string& text) {
    std::vector<std::string> pages;
    for (std::size_t from = 0, end; (end = text.find("\f\r", from)) != std::string::npos;
         from = end + 2)
        pages.push_back(text.substr(from, end - from));
    return pages;
}

// Empty when the file holds these pages' words; else what differs.
std::string Mismatch(const fs::path& pdf, const std::vector<std::string>& pages) {
    if (PdfInfo(pdf, "Pages:") != std::to_string(pages.size()))
        return "pages " + PdfInfo(pdf, "Pages:") + ", drawn " + std::to_string(pages.size());
    const fs::path text = pdf.string() + ".txt";
    if (!RunChild({"pdftotext", "-layout", pdf.string(), text.string()})) return "pdftotext failed";
    const std::string read = ReadAll(text);
    fs::remove(text);
    std::size_t from = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::size_t end = read.find('\f', from);
        const std::string page = read.substr(from, end - from);
        from = end == std::string::npos ? read.size() : end + 1;
        if (Words(page) != Words(pages[p])) return "text of page " + std::to_string(p + 1);
    }
    return {};
}

void PdfReport(benchmark::State& state) {
    if (!fs::exists(kTextToPdf)) {
        state.SkipWithError("texttopdf (cups-filters) is not installed");
        return;
    }
    PdfFixture f;
    const fs::path text = f.folder / "report.txt", peer = f.folder / "texttopdf.pdf";
    const std::vector<std::string> pages = PortPages(ReadAll(text));
    f.Print();
    Require(!TestDriver::PrintJobs().empty() &&
                TestDriver::PrintJobs().back().pages.size() == pages.size(),
            "the PDF job drew other pages than the port's");
    if (std::string wrong = Mismatch(f.Ours(), pages); !wrong.empty())
        Require(false, "the PDF file differs: " + wrong);
    TestDriver::LogPrintedText(false);
    SideBySide timed;
    for (auto _ : state) {
        fs::remove(f.Ours());
        timed.TimeCommand([&] { f.Print(); });
        fs::remove(peer);
        timed.TimePeer([&] {
            Require(RunChild({kTextToPdf, "1", "bench", "Lumitape Report", "1", "", text.string()},
                             peer.string()),
                    "texttopdf failed");
        });
    }
    TestDriver::LogPrintedText(true);
    if (std::string wrong = Mismatch(f.Ours(), pages); !wrong.empty())
        Require(false, "the PDF file differs: " + wrong);
    Require(PdfInfo(peer, "Pages:") == std::to_string(pages.size()),
            "texttopdf made another number of pages");
    timed.Report(state);
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(f.Ours()));
    state.counters["peer_pages"] = std::atof(PdfInfo(peer, "Pages:").c_str());
    state.counters["peer_bytes"] = static_cast<double>(fs::file_size(peer));
}

}  // namespace

BENCHMARK(PdfReport)->Unit(benchmark::kMillisecond)->Iterations(11)->UseRealTime();
