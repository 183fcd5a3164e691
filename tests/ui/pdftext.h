#pragma once

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dc_p.h"
#include "platform/dialog.h"
#include "platform/printer.h"
#include "platform/types.h"
#include "printing/printsetup_dlg.h"
#include "resources/ids_printing.h"
#include "uitest.h"

// What a PDF file holds, as poppler's tools read it.
namespace pdftext {

inline std::string Run(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

// The size in points of the font the PDF file printer prints with: the
// largest of a fixed-pitch face whose lines fit six to the inch. Its
// characters are 0.6 of that wide, the advance of every fixed-pitch font.
inline double PdfFontPoints() {
    HDC dc = CreateDC("PDF", kPdfPrinterName, "FILE:", PageSetups{});
    const double points = dc ? dc->font.pointSizeF() : 0;
    DeleteDC(dc);
    return points;
}
inline double Advance(double points) { return 0.6 * points; }

// A word where pdftotext finds it, in points from the page's top left
// corner.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The words of each page.
inline std::vector<std::vector<Word>> Words(const std::string& pdf) {
    const std::string all = Run("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    std::vector<std::vector<Word>> words;
    auto number = [&](std::size_t from, const char* name) {
        std::size_t at = all.find(name, from);
        return at == std::string::npos ? 0.0 : std::stod(all.substr(at + std::strlen(name) + 2));
    };
    for (std::size_t at = 0; (at = all.find('<', at)) != std::string::npos; ++at) {
        if (all.compare(at, 6, "<page ") == 0) words.emplace_back();
        if (all.compare(at, 6, "<word ") != 0 || words.empty()) continue;
        const std::size_t textAt = all.find('>', at) + 1;
        std::string text = all.substr(textAt, all.find("</word>", textAt) - textAt);
        for (auto [code, c] : {std::pair{"&amp;", '&'},
                               {"&lt;", '<'},
                               {"&gt;", '>'},
                               {"&quot;", '"'},
                               {"&apos;", '\''}})
            for (std::size_t e; (e = text.find(code)) != std::string::npos;)
                text.replace(e, std::strlen(code), 1, c);
        if (text.empty()) continue;
        words.back().push_back(
            {number(at, "xMin"), number(at, "yMin"), number(at, "xMax"), number(at, "yMax"), text});
    }
    return words;
}

// The lines of text of each page, rebuilt from where pdftotext finds each
// word: a word starts at the column its left edge lies in, counted in the
// advance of a font of `points` from `left` points into the page. Lines
// without text are left out.
inline std::vector<std::vector<std::string>> Pages(const std::string& pdf, double left,
                                                   double points) {
    std::vector<std::vector<std::string>> pages;
    for (std::vector<Word>& page : Words(pdf)) {
        std::sort(page.begin(), page.end(), [](const Word& a, const Word& b) {
            return std::lround(a.yMin) != std::lround(b.yMin) ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        std::vector<std::string>& lines = pages.emplace_back();
        long lastY = -1;
        for (const Word& w : page) {
            if (lines.empty() || std::lround(w.yMin) != lastY) lines.emplace_back();
            lastY = std::lround(w.yMin);
            const auto column = static_cast<std::size_t>(
                std::max(0L, std::lround((w.xMin - left) / Advance(points))));
            std::string& line = lines.back();
            if (line.size() < column) line.resize(column, ' ');
            line += w.text;
        }
    }
    return pages;
}

// The words a reader sees at another size than a font of `points`: a word
// must be as wide as its characters' advances and stand between 0.9 and
// 1.4 times the font's size high (the font's ascent and descent). Each as
// "page N 'word' W x H".
inline std::vector<std::string> Missized(const std::vector<std::vector<Word>>& pages,
                                         double points) {
    std::vector<std::string> wrong;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const Word& w : pages[p]) {
            const double width = w.xMax - w.xMin, height = w.yMax - w.yMin;
            if (std::abs(width - Advance(points) * static_cast<double>(w.text.size())) <= 0.5 &&
                height >= 0.9 * points && height <= 1.4 * points)
                continue;
            wrong.push_back("page " + std::to_string(p + 1) + " '" + w.text + "' " +
                            std::to_string(width) + " x " + std::to_string(height));
        }
    return wrong;
}

// Page `page` (from 1) of a PDF as pdftoppm draws it at `dpi`, in gray.
inline QImage Render(const std::string& pdf, int page, double dpi) {
    const std::string out = pdf + ".page";
    Run("pdftoppm",
        {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
         "-gray", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(out)});
    QImage image(QString::fromStdString(out + ".pgm"));
    std::remove((out + ".pgm").c_str());
    return image;
}

// How the ink of two pictures of a page lies apart: each picture's ink
// shared out over squares of `cell` pixels (so that one drawing's darker
// strokes do not count), compared square by square; 0 for ink shared out
// alike, 1 for ink in none of the same squares.
inline double InkDifference(const QImage& a, const QImage& b, int cell) {
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    const int width = std::min(ga.width(), gb.width()), height = std::min(ga.height(), gb.height());
    std::vector<double> inkA, inkB;
    double totalA = 0, totalB = 0;
    for (int cy = 0; cy < height; cy += cell)
        for (int cx = 0; cx < width; cx += cell) {
            double sumA = 0, sumB = 0;
            for (int y = cy; y < std::min(height, cy + cell); ++y)
                for (int x = cx; x < std::min(width, cx + cell); ++x) {
                    sumA += 255 - ga.constScanLine(y)[x];
                    sumB += 255 - gb.constScanLine(y)[x];
                }
            inkA.push_back(sumA);
            inkB.push_back(sumB);
            totalA += sumA;
            totalB += sumB;
        }
    if (totalA == 0 || totalB == 0) return totalA == totalB ? 0 : 1;
    double differ = 0;
    for (std::size_t i = 0; i < inkA.size(); ++i)
        differ += std::abs(inkA[i] / totalA - inkB[i] / totalB);
    return differ / 2;
}

// A line of pdfinfo's answer, such as "Page size:".
inline std::string Info(const std::string& pdf, const std::string& field) {
    std::string all = Run("pdfinfo", {QString::fromStdString(pdf)});
    std::size_t at = all.find(field);
    if (at == std::string::npos) return {};
    at = all.find_first_not_of(' ', at + field.size());
    return all.substr(at, all.find('\n', at) - at);
}

// The non-empty lines of a text, without trailing blanks.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

// The lines pdftotext lays the file's text out in, as the eye reads them:
// one blank between words, lines without text left out.
inline std::vector<std::string> LayoutLines(const std::string& pdf) {
    std::istringstream text(Run("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        std::string words;
        std::istringstream in(line);
        for (std::string w; in >> w;) words += (words.empty() ? "" : " ") + w;
        if (!words.empty()) lines.push_back(words);
    }
    return lines;
}

}  // namespace pdftext

// Chooses the PDF file printer in the printer setup box, and in its page
// setup the paper: 0 its default, 1 Letter, 2 A4.
inline void ChoosePdfPrinter(HWND owner, int paper) {
    TestDriver::OnDialog(kPrinterSetupTemplate, [paper](HWND box) {
        int i = ListFindString(box, IDC_PRSETUP_LIST, -1, "PDF file on FILE:");
        ASSERT_NE(i, LB_ERR);
        TestDriver::ChooseListLine(box, IDC_PRSETUP_LIST, i);
        TestDriver::OnDialog(kPageSetupTemplate, [paper](HWND setup) {
            TestDriver::ChooseListLine(setup, IDC_PAGESETUP_PAPER, paper);
            TestDriver::Click(setup, IDOK);
        });
        TestDriver::Click(box, IDC_PRSETUP_SETUP);
        TestDriver::Click(box, IDC_PRSETUP_OK);
    });
    DialogBox(kPrinterSetupTemplate, owner, PRSETUPDLG, SessionParam(TestSession()));
}
