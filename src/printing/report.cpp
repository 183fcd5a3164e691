#include "printing/report.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catalog/displaylines.h"
#include "descriptions/desclists.h"

namespace {

// Header line 0 up to its page number.
std::string ReportPageLineStart() {
    return std::string("     LUMITAPE Version ") + kVersionText +
           "                                       Page ";
}

}  // namespace

std::string ReportHeaderLine(int line, int page, const std::tm& start, std::string_view title) {
    char text[160];
    switch (line) {
    case 0: return ReportPageLineStart() + std::to_string(page);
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

std::vector<std::string> ReportRecordLines(const DescLists& lists, const CatalogRecord& r,
                                           bool longFormat) {
    if (!longFormat) return {FormatShortLine(r, true)};
    std::vector<std::string> lines;
    for (int i = 0; i < 7; ++i) {
        std::string line;
        FormatDataLine(lists, r, i, true, line);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReportHeadingLines(std::string_view heading) {
    const std::string indent = "     ";
    std::string line = indent + std::string(heading);
    if (line.size() <= kLineCut) return {line};
    std::size_t cut = line.rfind(' ', kLineCut);
    if (cut == std::string::npos || cut <= indent.size()) cut = kLineCut;
    std::string rest = line.substr(cut);
    line.resize(cut);
    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    rest = indent + rest;
    // A borrower's name is short enough that two lines always hold it.
    if (rest.size() > kLineCut) rest.resize(kLineCut);
    return {line, rest};
}

std::string LoanHeadings::Of(const CatalogRecord& r) {
    std::string cassette = CassetteKey(r);
    if (!first_ && cassette == cassette_) return {};
    first_ = false;
    cassette_ = std::move(cassette);
    const Loan* loan = FindLoan(book_, cassette_);
    return loan ? CassetteLoanHeading(*loan, today_) : std::string();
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

// Fields are scanned in whole blocks of 16 bytes, which never reach past
// the record, and copied in blocks of 64 where the record holds as many.
constexpr std::size_t kFieldBlock = 16;
constexpr std::size_t kCopyRoom = 64;

// The bytes of a field's text, up to its NUL and never past its width - 1,
// as bit masks: bit i for the field's byte i.
struct FieldBits {
    std::uint64_t all = 0;      // the text
    std::uint64_t text = 0;     // its bytes that are not blank
    std::uint64_t comma = 0;    // its commas
    std::uint64_t newline = 0;  // its line ends
};

template <std::size_t Offset, std::size_t Width>
FieldBits Scan(const char* record) {
    constexpr std::size_t kMax = Width - 1;
    static_assert(kMax <= kCopyRoom && Offset + kMax <= kRecordSize);
    constexpr std::uint64_t kWidth = (std::uint64_t{1} << kMax) - 1;
    const char* field = record + Offset;
    std::uint64_t nul = 0, blank = 0, comma = 0, newline = 0;
#if defined(__SSE2__)
    constexpr std::size_t kBlocks = (kMax + kFieldBlock - 1) / kFieldBlock;
    static_assert(Offset + kBlocks * kFieldBlock <= kRecordSize);
    const __m128i zero = _mm_setzero_si128(), space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'),
                  four = _mm_set1_epi8(4), commas = _mm_set1_epi8(','),
                  lineEnd = _mm_set1_epi8('\n');
    auto bits = [](__m128i m, std::size_t k) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)))
               << (kFieldBlock * k);
    };
    for (std::size_t k = 0; k < kBlocks; ++k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + kFieldBlock * k));
        // Tab, line end, vertical tab, form feed and carriage return are
        // the five bytes from 9 on.
        __m128i control = _mm_sub_epi8(v, tab);
        control = _mm_cmpeq_epi8(_mm_min_epu8(control, four), control);
        nul |= bits(_mm_cmpeq_epi8(v, zero), k);
        blank |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, space), control), k);
        comma |= bits(_mm_cmpeq_epi8(v, commas), k);
        newline |= bits(_mm_cmpeq_epi8(v, lineEnd), k);
    }
#else
    for (std::size_t i = 0; i < kMax; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        const char c = field[i];
        if (c == '\0') nul |= bit;
        if (IsBlankChar(c)) blank |= bit;
        if (c == ',') comma |= bit;
        if (c == '\n') newline |= bit;
    }
#endif
    FieldBits f;
    nul &= kWidth;
    f.all = nul ? (nul & (~nul + 1)) - 1 : kWidth;
    f.text = ~blank & f.all;
    f.comma = comma & f.all;
    f.newline = newline & f.all;
    return f;
}

// The span of bytes from the first to the last bit of `bits`.
struct Span {
    std::size_t start = 0, length = 0;
};
Span SpanOf(std::uint64_t bits) {
    if (bits == 0) return {};
    auto start = static_cast<std::size_t>(std::countr_zero(bits));
    return {start, 64 - static_cast<std::size_t>(std::countl_zero(bits)) - start};
}

// A trimmed description, padded so that it is copied as one block.
struct DescriptionText {
    char bytes[kFieldBlock];
    std::uint8_t length;
    bool newline;
    bool known;
};

}  // namespace

// The descriptions of the codes met in the job, each looked up once.
struct DirectReportText::Descriptions {
    explicit Descriptions(const DescLists& l) : lists(l) {}
    const DescLists& lists;
    DescriptionText texts[kListCount][256]{};

    const DescriptionText& Of(ListId list, char code, int positions) {
        DescriptionText& t = texts[static_cast<int>(list)][static_cast<unsigned char>(code)];
        if (!t.known) {
            std::string d = DescriptionOf(lists, list, code, positions);
            // A stored description fills one slot of 16 bytes at most.
            static_assert(kDescSlotSize <= kFieldBlock);
            t.length = static_cast<std::uint8_t>(std::min(d.size(), kFieldBlock));
            std::memset(t.bytes, 0, sizeof t.bytes);
            std::memcpy(t.bytes, d.data(), t.length);
            t.newline = d.find('\n') != std::string::npos;
            t.known = true;
        }
        return t;
    }
};

namespace {

// A line of the report written in place: its pieces copied in whole
// blocks, the pointer moved by their lengths, the line cut after kLineCut
// characters, and its line ends made CR LF last.
class LineWriter {
public:
    LineWriter(char* at, const CatalogRecord& r)
        : at_(at), record_(reinterpret_cast<const char*>(&r)) {}

    void Begin() {
        line_ = at_;
        newline_ = false;
    }
    template <std::size_t N>
    void Put(const char (&text)[N]) {
        std::memcpy(at_, text, N - 1);
        at_ += N - 1;
    }
    void Put(const std::string& text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // The bytes of the field at `Offset` that `bits` spans.
    template <std::size_t Offset>
    void Field(std::uint64_t bits, std::uint64_t newlines) {
        Span s = SpanOf(bits);
        const char* from = record_ + Offset + s.start;
        if constexpr (Offset + kCopyRoom + kCopyRoom <= kRecordSize)
            std::memcpy(at_, from, kCopyRoom);
        else
            std::memcpy(at_, from, s.length);
        at_ += s.length;
        newline_ = newline_ || (newlines != 0);
    }
    template <std::size_t Offset, std::size_t Width>
    void Trimmed() {
        FieldBits f = Scan<Offset, Width>(record_);
        Field<Offset>(f.text, f.newline);
    }
    template <std::size_t Offset, std::size_t Width>
    void Whole() {
        FieldBits f = Scan<Offset, Width>(record_);
        Field<Offset>(f.all, f.newline);
    }
    // The stored "last, first" as "first last".
    template <std::size_t Offset, std::size_t Width>
    void Name() {
        FieldBits f = Scan<Offset, Width>(record_);
        if (f.comma == 0) {
            Field<Offset>(f.text, f.newline);
            return;
        }
        const std::uint64_t comma = f.comma & (~f.comma + 1);
        const std::uint64_t last = f.text & (comma - 1);
        const std::uint64_t first = f.text & ~(comma | (comma - 1));
        Field<Offset>(first, f.newline);
        if (first != 0 && last != 0) *at_++ = ' ';
        Field<Offset>(last, 0);
    }
    void Description(const DescriptionText& d) {
        std::memcpy(at_, d.bytes, kFieldBlock);
        at_ += d.length;
        newline_ = newline_ || d.newline;
    }
    void BackTo(char* at) { at_ = at; }
    char* At() const { return at_; }

    // Cuts the line and writes its line ends as the port's text mode does.
    void Cut() {
        if (static_cast<std::size_t>(at_ - line_) > kLineCut) at_ = line_ + kLineCut;
        if (!newline_) return;
        std::size_t ends = static_cast<std::size_t>(std::count(line_, at_, '\n'));
        char* from = at_;
        at_ += ends;
        for (char* to = at_; ends > 0;) {
            char c = *--from;
            *--to = c;
            if (c == '\n') {
                *--to = '\r';
                --ends;
            }
        }
    }

private:
    char* at_;
    char* line_ = nullptr;
    bool newline_ = false;
    const char* record_;
};

#define LUMITAPE_FIELD(name) offsetof(CatalogRecord, name), sizeof(CatalogRecord::name)

}  // namespace

DirectReportText::DirectReportText(const DescLists& lists, bool longFormat, const std::tm& start,
                                   std::string_view title)
    : longFormat_(longFormat),
      pageLineStart_(ReportPageLineStart()),
      descriptions_(std::make_unique<Descriptions>(lists)) {
    // The date and the title are the same on every page.
    for (int i = 1; i < 3; ++i)
        sameOnEveryPage_ += PortText(ReportHeaderLine(i, 1, start, title)) + "\r\n";
    sameOnEveryPage_ += "\r\n";
}

DirectReportText::~DirectReportText() = default;

char* DirectReportText::Room(std::size_t n) {
    if (capacity_ - size_ < n) {
        std::size_t capacity = std::max(2 * capacity_, size_ + n);
        auto text = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ > 0) std::memcpy(text.get(), text_.get(), size_);
        text_ = std::move(text);
        capacity_ = capacity;
    }
    return text_.get() + size_;
}

bool DirectReportText::Add(const CatalogRecord& record, std::string_view heading, int nextLines) {
    // The header, seven lines of at most twice kLineCut characters once
    // their line ends are CR LF, and the room a line's pieces take before it
    // is cut.
    constexpr std::size_t kLinesRoom = 8 * (2 * kLineCut + 2) + 512;
    const std::vector<std::string> headingLines =
        heading.empty() ? std::vector<std::string>{} : ReportHeadingLines(heading);
    std::size_t headingRoom = 0;
    for (const std::string& line : headingLines) headingRoom += line.size() + 2;
    char* at =
        Room(pageLineStart_.size() + 16 + sameOnEveryPage_.size() + headingRoom + kLinesRoom);
    LineWriter w(at, record);
    if (onPage_ == 0) {
        w.Put(pageLineStart_);
        char* p = w.At();
        p = std::to_chars(p, p + 16, page_).ptr;
        w.BackTo(p);
        w.Put("\r\n");
        w.Put(sameOnEveryPage_);
        linesOnPage_ = kHeaderLines;
    }
    for (const std::string& line : headingLines) {
        w.Put(line);
        w.Put("\r\n");
        ++linesOnPage_;
    }
    Descriptions& d = *descriptions_;
    if (longFormat_) {
        w.Begin();
        w.Put("        ");
        w.Trimmed<LUMITAPE_FIELD(title)>();
        w.Put(" [");
        w.Trimmed<LUMITAPE_FIELD(year)>();
        w.Put("] ");
        w.Description(d.Of(ListId::Formats, record.format, 14));
        w.Put(" ");
        char* length = w.At();
        w.Trimmed<LUMITAPE_FIELD(length)>();
        if (w.At() != length) w.Put(" minutes");
        w.Cut();
        w.Put("\r\n");

        w.Begin();
        w.Put("        ");
        w.Description(d.Of(ListId::Subjects, record.subject, 42));
        w.Put(" ");
        w.Description(d.Of(ListId::Forms, record.form, 24));
        w.Put("  ");
        w.Description(d.Of(ListId::Ratings, record.rating, 42));
        w.Put("  ");
        w.Description(d.Of(ListId::ColorTypes, record.color, 4));
        w.Put("  ");
        w.Description(d.Of(ListId::SoundTypes, record.sound, 8));
        w.Cut();
        w.Put("\r\n");

        w.Begin();
        w.Put("        Starring: ");
        w.Name<LUMITAPE_FIELD(actor1)>();
        w.Put(", ");
        w.Name<LUMITAPE_FIELD(actor2)>();
        w.Put(", ");
        w.Name<LUMITAPE_FIELD(actor3)>();
        w.Cut();
        w.Put("\r\n");

        w.Begin();
        w.Put("        ");
        char* director = w.At();
        w.Put("Director: ");
        char* name = w.At();
        w.Name<LUMITAPE_FIELD(director)>();
        // Without a director the line starts at the MPAA code.
        if (w.At() == name)
            w.BackTo(director);
        else
            w.Put("  ");
        w.Description(d.Of(ListId::MpaaCodes, record.mpaa, 8));
        w.Put("  Cassette: ");
        w.Trimmed<LUMITAPE_FIELD(cassette)>();
        w.Put(" Index: ");
        w.Trimmed<LUMITAPE_FIELD(index)>();
        w.Cut();
        w.Put("\r\n");

        for (int comment = 0; comment < 3; ++comment) {
            w.Begin();
            w.Put("        ");
            if (comment == 0) w.Trimmed<LUMITAPE_FIELD(comment1)>();
            if (comment == 1) w.Trimmed<LUMITAPE_FIELD(comment2)>();
            if (comment == 2) w.Trimmed<LUMITAPE_FIELD(comment3)>();
            w.Cut();
            w.Put("\r\n");
        }
    } else {
        w.Begin();
        w.Put("          ");
        w.Whole<LUMITAPE_FIELD(cassette)>();
        w.Put(" ");
        w.Whole<LUMITAPE_FIELD(index)>();
        w.Put("  ");
        w.Trimmed<LUMITAPE_FIELD(title)>();
        w.Put(" [");
        w.Whole<LUMITAPE_FIELD(year)>();
        w.Put("]");
        w.Cut();
    }
    // A long record's lines end with a blank one, which the page end takes
    // the place of on the last record of a page.
    ++onPage_;
    linesOnPage_ += RecordLines();
    const bool pageEnded = nextLines > 0 && linesOnPage_ + nextLines > kDirectPageLines;
    if (pageEnded) {
        w.Put(kDirectPageEnd);
        ++page_;
        onPage_ = 0;
    } else {
        w.Put("\r\n");
    }
    size_ = static_cast<std::size_t>(w.At() - text_.get());
    return pageEnded;
}
