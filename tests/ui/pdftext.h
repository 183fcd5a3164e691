#pragma once

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog.h"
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

// The lines of text of each page, rebuilt from where pdftotext finds each
// word: a word starts at the column its left edge lies in, counted in
// widths of the fixed-pitch font from `left` points into the page. Lines
// without text are left out.
inline std::vector<std::vector<std::string>> Pages(const std::string& pdf, double left) {
    const std::string all = Run("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    struct Word {
        double y, x, width;
        std::string text;
    };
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
        const double xMin = number(at, "xMin");
        words.back().push_back({number(at, "yMin"), xMin,
                                (number(at, "xMax") - xMin) / static_cast<double>(text.size()),
                                text});
    }
    std::vector<std::vector<std::string>> pages;
    for (std::vector<Word>& page : words) {
        std::sort(page.begin(), page.end(), [](const Word& a, const Word& b) {
            return std::lround(a.y) != std::lround(b.y) ? a.y < b.y : a.x < b.x;
        });
        std::vector<std::string>& lines = pages.emplace_back();
        long lastY = -1;
        for (const Word& w : page) {
            if (lines.empty() || std::lround(w.y) != lastY) lines.emplace_back();
            lastY = std::lround(w.y);
            const auto column = static_cast<std::size_t>(std::lround((w.x - left) / w.width));
            std::string& line = lines.back();
            if (line.size() < column) line.resize(column, ' ');
            line += w.text;
        }
    }
    return pages;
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
    DialogBox(kPrinterSetupTemplate, owner, PRSETUPDLG, 0);
}
