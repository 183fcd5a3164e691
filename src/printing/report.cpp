#include "printing/report.h"

#include <cstdio>

#include "catalog/displaylines.h"

std::string ReportHeaderLine(int line, int page, const std::tm& start, std::string_view title) {
    char text[160];
    switch (line) {
    case 0:
        std::snprintf(text, sizeof text,
                      "     LUMITAPE Version %s                                       Page %d",
                      kVersionText, page);
        return text;
    case 1:
        std::snprintf(text, sizeof text, "     %02d-%02d-%02d at %02d:%02d:%02d", start.tm_mon + 1,
                      start.tm_mday, start.tm_year + 1900, start.tm_hour, start.tm_min,
                      start.tm_sec);
        return text;
    case 2: return "     " + std::string(title);
    default: return {};
    }
}

int ReportRecordsPerPage(int usableLines, bool longFormat) {
    return longFormat ? (usableLines - kHeaderLines) / kLongRecordLines
                      : usableLines - kHeaderLines;
}

int ReportUsableLines(int pageHeight, int lineHeight) {
    return lineHeight > 0 ? pageHeight / lineHeight - 3 : 0;
}

std::vector<std::string> ReportRecordLines(const CatalogRecord& r, bool longFormat) {
    if (!longFormat) return {FormatShortLine(r, true)};
    std::vector<std::string> lines;
    for (int i = 0; i < 7; ++i) {
        std::string line;
        FormatDataLine(r, i, true, line);
        lines.push_back(line);
    }
    return lines;
}

std::string PortText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

namespace {

// What was appended from `from` on, with its line ends as the port's text
// mode writes them; a record's fields may hold line ends of their own.
void PortTail(std::string& out, std::size_t from) {
    if (out.find('\n', from) == std::string::npos) return;
    std::string tail = PortText(std::string_view(out).substr(from));
    out.resize(from);
    out += tail;
}

}  // namespace

std::string DirectReportText::Record(const CatalogRecord& r) {
    std::string text;
    AppendRecord(r, text);
    return text;
}

void DirectReportText::AppendRecord(const CatalogRecord& r, std::string& out) {
    if (onPage_ == 0) {
        std::size_t from = out.size();
        out += ReportHeaderLine(0, page_, start_, title_);
        PortTail(out, from);
        out += "\r\n";
        // The date and the title are the same on every page.
        if (sameOnEveryPage_.empty()) {
            for (int i = 1; i < 3; ++i) {
                std::size_t at = sameOnEveryPage_.size();
                sameOnEveryPage_ += ReportHeaderLine(i, page_, start_, title_);
                PortTail(sameOnEveryPage_, at);
                sameOnEveryPage_ += "\r\n";
            }
            sameOnEveryPage_ += "\r\n";
        }
        out += sameOnEveryPage_;
    }
    if (longFormat_) {
        for (int i = 0; i < 7; ++i) {
            std::size_t from = out.size();
            AppendDataLine(out, r, i, true);
            PortTail(out, from);
            out += "\r\n";
        }
    } else {
        std::size_t from = out.size();
        AppendShortLine(out, r, true);
        PortTail(out, from);
    }
    ++onPage_;
}

std::string DirectReportText::AfterRecord(bool& pageEnded) {
    pageEnded = onPage_ >= RecordsPerPage();
    if (!pageEnded) return PortText("\n");
    ++page_;
    onPage_ = 0;
    return kDirectPageEnd;
}
