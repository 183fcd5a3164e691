/*
 * Builds a PDF file in memory from lines of single-byte text and gray rectangles. Text and Fill
 * append drawing operators to the current page's content; EndPage queues that content, and helper
 * threads deflate it while the next page is drawn. Finish closes the last page, compresses what is
 * still queued, waits for the helpers, and then writes the objects, the cross-reference table and
 * the trailer. The font objects come last in knowledge though not in the file, because they depend
 * on which bytes the pages drew. The queue, its counters and the handover of page data are guarded
 * by mutex_; the drawing state belongs to the calling thread.
 */
#include "platform/pdfwriter.h"

#include <sched.h>
#include <zlib.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainterPath>
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/cp1252.h"
#include "platform/truetype.h"

namespace platform_internal {

namespace {

// The fastest level: the drawing waits for none of it with a helper, and
// a report still takes under half the bytes Qt's PDF engine gave it.
constexpr int kPageLevel = 1;
// Used for the font program and the table of glyphs, which are compressed just once, in Finish, so
// the slowest level costs little.
constexpr int kFontLevel = 9;
constexpr std::size_t kBatch = 8;

void Number(std::string& out, long value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

void Number(std::string& out, double value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string_view text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    if (text == "-0") text = "0";
    out += text;
}

// compressBound gives the largest size the result can take, so one call is enough; the string is
// then cut to what was written. An empty string means failure.
std::string Deflate(const std::string& data, int level) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  level) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

}  // namespace

// A compressor kept from page to page: making one anew costs as much as
// compressing a page.
class PdfWriter::Deflater {
public:
    Deflater() : ok_(deflateInit(&stream_, kPageLevel) == Z_OK) {}
    ~Deflater() {
        if (ok_) deflateEnd(&stream_);
    }
    // zlib's internal state refers back to its z_stream, so the object must stay where it was
    // initialised.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::string Run(const std::string& data) {
        // The reset drops the previous page's data but keeps the allocated tables. If the kept
        // stream can't be used, the page is compressed by a one-off call at the same level, which
        // gives the same kind of zlib data.
        if (!ok_ || deflateReset(&stream_) != Z_OK) return Deflate(data, kPageLevel);
        std::string out(deflateBound(&stream_, static_cast<uLong>(data.size())), '\0');
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = static_cast<uInt>(data.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = static_cast<uInt>(out.size());
        // A single Z_FINISH call completes only if the output has room for everything, which is
        // why the buffer is sized by deflateBound above.
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return Deflate(data, kPageLevel);
        out.resize(stream_.total_out);
        return out;
    }

private:
    z_stream stream_{};
    bool ok_;
};

namespace {

// Four digits, highest first, with leading zeros: 0x41 gives 0041 and 0x20AC gives 20AC.
void Hex16(std::string& out, unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// Text as a string of UTF-16 with its byte order mark, in hex.
std::string TextString(const QString& text) {
    std::string out = "<FEFF";
    for (QChar c : text) Hex16(out, c.unicode());
    return out + ">";
}

// The length counts the data alone: the line break before endstream is not part of it. The
// dictionary text is expected to bring its own leading blank.
std::string Stream(std::string_view dictionary, const std::string& data) {
    std::string out = "<<";
    out += dictionary;
    out += " /Length ";
    Number(out, static_cast<long>(data.size()));
    out += ">>\nstream\n";
    out += data;
    out += "\nendstream";
    return out;
}

// The PostScript-style name of a font: its family and style without blanks.
std::string FontName(const QRawFont& font) {
    // Blanks and delimiters would end a PDF name and # would start an escape, so they are dropped:
    // "Courier New-Bold" becomes "CourierNew-Bold".
    std::string name;
    for (QChar c : font.familyName() + "-" + font.styleName())
        if (c.unicode() > 0x20 && c.unicode() < 0x7F && !QString("()<>[]{}/%#").contains(c))
            name += static_cast<char>(c.unicode());
    return name.empty() ? "Font" : name;
}

}  // namespace

PdfWriter::PdfWriter(const Page& page, const QFont& font, const QPaintDevice& device)
    : page_(page), raw_(QRawFont::fromFont(font)) {
    // A font set in points reports no pixel size, so it is worked out from the resolution: 10
    // points at 1200 dpi are 10 * 1200 / 72, rounded to 167 pixels.
    pixelSize_ = font.pixelSize() > 0 ? font.pixelSize()
                                      : qRound(font.pointSizeF() * device.logicalDpiY() / 72.0);
    const QFontMetricsF metrics(font, &device);
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const QString text = FromCp1252(std::string_view(&c, 1));
        const QList<quint32> glyphs = raw_.glyphIndexesForString(text);
        // Anything but exactly one glyph counts as missing, which is glyph 0.
        glyphOfByte_[b] = glyphs.size() == 1 ? glyphs.front() : 0;
        advanceOfByte_[b] = metrics.horizontalAdvance(text);
        charOfByte_[b] = text;
    }
    // A character the font lacks still takes its place in the column.
    // A control character would be laid out as a tab stop or not at all.
    for (int b = 0; b < 256; ++b)
        if (glyphOfByte_[b] == 0 || b < 0x20) advanceOfByte_[b] = advanceOfByte_[' '];
    ascent_ = QFontMetrics(font, &device).ascent();
    // Every page is drawn in pixels from the printable area's top left
    // corner, y down.
    pageStart_ = "q ";
    // The negative vertical scale turns y downward. With 0.06 points per pixel, a height of 842
    // and a top of 36, pixel row 100 lands at 842 - 36 - 6 = 800 points from the paper's bottom.
    // The "q" opened here is closed by the "Q" in EndPage.
    Number(pageStart_, page_.pointsPerPixel);
    pageStart_ += " 0 0 ";
    Number(pageStart_, -page_.pointsPerPixel);
    pageStart_ += ' ';
    Number(pageStart_, page_.left);
    pageStart_ += ' ';
    Number(pageStart_, page_.height - page_.top);
    pageStart_ += " cm\n";
    // The cores this process may run on, which may be fewer than the
    // machine has.
    cpu_set_t usable;
    CPU_ZERO(&usable);
    const unsigned cores = sched_getaffinity(0, sizeof usable, &usable) == 0
                               ? static_cast<unsigned>(CPU_COUNT(&usable))
                               : std::thread::hardware_concurrency();
    // One core is left for the drawing, and at most three helpers are started. On a single core
    // there are none, and Finish compresses every page itself.
    const unsigned helpers = cores > 1 ? std::min(3u, cores - 1) : 0u;
    for (unsigned i = 0; i < helpers; ++i) workers_.emplace_back([this] { Compress(); });
    StartPage();
}

// The flag is set under the mutex so that a helper about to wait can't miss it. Helpers leave
// queued pages undone, and they must be joined before the members they use are destroyed.
PdfWriter::~PdfWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void PdfWriter::Text(int x, int baseline, std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return;
    // A text object is opened only when needed and stays open across lines until Fill or EndPage
    // closes it. Text is black, so a gray left by Fill is reset first.
    if (!inText_) {
        if (gray_ != 0) content_ += "0 g\n";
        gray_ = 0;
        content_ += "BT /F1 ";
        Number(content_, static_cast<long>(pixelSize_));
        content_ += " Tf\n";
        inText_ = true;
        placed_ = false;
        leading_ = -1;  // whatever an earlier text object left
    }
    // A line is placed from the one before: most are one line below it.
    if (!placed_) {
        // The page's y axis points down, which would draw letters upside down; the -1 in the text
        // matrix turns them upright again.
        content_ += "1 0 0 -1 ";
        Number(content_, static_cast<long>(x));
        content_ += ' ';
        Number(content_, static_cast<long>(baseline));
        content_ += " Tm ";
    } else if (x == lineX_ && baseline - lineY_ == leading_) {
        content_ += "T* ";
    } else if (x == lineX_ && baseline > lineY_) {
        // The leading is kept for the lines that follow. Baselines 100, 140 and 180 at one x give
        // a full placement, then "40 TL T*", then just "T*".
        leading_ = baseline - lineY_;
        Number(content_, static_cast<long>(leading_));
        content_ += " TL T* ";
    } else {
        // Td moves in the flipped text space, so the vertical step is negated: going from baseline
        // 100 down to 140 is written as -40. It leaves the leading as it was.
        Number(content_, static_cast<long>(x - lineX_));
        content_ += ' ';
        Number(content_, static_cast<long>(lineY_ - baseline));
        content_ += " Td ";
    }
    placed_ = true;
    lineX_ = x;
    lineY_ = baseline;
    content_ += '(';
    // Each byte is its own character code: the font's encoding maps it to
    // itself, and its glyph is embedded once it is drawn.
    std::size_t from = 0;
    // Plain runs are copied whole and only the special bytes are escaped: "a(b" is written as "a",
    // then "\(", then "b". Every byte is still visited, so that its glyph gets into the embedded
    // font.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!drawn_[b]) Draw(b);
        if (b != '(' && b != ')' && b != '\\' && b != '\r') continue;
        content_.append(text.substr(from, i - from));
        // A bare carriage return in a string is read as a line feed.
        content_ += b == '\r' ? "\\r" : std::string{'\\', static_cast<char>(b)};
        from = i + 1;
    }
    content_.append(text.substr(from));
    content_ += ")Tj\n";
}

// Gives the byte its number in the embedded font. The first glyph drawn gets 1, as 0 is the
// missing glyph, and bytes that share a glyph share its number. A byte without a glyph keeps 0 but
// is still marked, so it isn't looked up again.
void PdfWriter::Draw(unsigned char b) {
    drawn_[b] = true;
    if (glyphOfByte_[b] == 0) return;
    const auto known = std::find(glyphs_.begin(), glyphs_.end(), glyphOfByte_[b]);
    gidOfByte_[b] = static_cast<quint16>(known - glyphs_.begin());
    if (known == glyphs_.end()) glyphs_.push_back(glyphOfByte_[b]);
}

void PdfWriter::Fill(int left, int top, int right, int bottom, double gray) {
    if (right <= left || bottom <= top) return;
    // PDF allows no path operators inside a text object, so it is ended before the rectangle; the
    // next Text opens a new one.
    if (inText_) content_ += "ET\n";
    inText_ = false;
    if (gray != gray_) {
        Number(content_, gray);
        content_ += " g\n";
        gray_ = gray;
    }
    Number(content_, static_cast<long>(left));
    content_ += ' ';
    Number(content_, static_cast<long>(top));
    content_ += ' ';
    Number(content_, static_cast<long>(right - left));
    content_ += ' ';
    Number(content_, static_cast<long>(bottom - top));
    content_ += " re f\n";
}

void PdfWriter::NewPage() {
    EndPage();
    StartPage();
}

void PdfWriter::StartPage() {
    // The last page's buffer was moved away by EndPage, so room is set aside anew.
    content_.reserve(1 << 16);
    content_ = pageStart_;
    inText_ = false;
    // Black is the colour each PDF page starts with, so nothing needs to be written for it.
    gray_ = 0;
}

void PdfWriter::EndPage() {
    if (inText_) content_ += "ET\n";
    inText_ = false;
    content_ += "Q\n";
    auto page = std::make_unique<PageData>();
    page->content = std::move(content_);
    content_.clear();
    // Helpers work through this pointer. It stays valid as pages_ grows, since the vector moves
    // only the owning pointers, and pages_ itself is used by the drawing thread alone.
    PageData* p = page.get();
    pages_.push_back(std::move(page));
    std::size_t waiting = 0;
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(p);
        waiting = waiting_.size();
    }
    // Woken for a batch of pages rather than for each: a helper then takes
    // them all, and waking costs the drawing more than a page's text.
    if (waiting >= kBatch) work_.notify_one();
}

// Must be called with the lock held and returns with it held. The lock is let go only during the
// compression, so that others can draw pages or take them from the queue meanwhile. Returns false
// if nothing was waiting.
bool PdfWriter::CompressOne(std::unique_lock<std::mutex>& lock, Deflater& deflater) {
    if (waiting_.empty()) return false;
    PageData* page = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    std::string compressed = deflater.Run(page->content);
    lock.lock();
    page->compressed = std::move(compressed);
    page->content = std::string();
    // Counted only once the result is stored, as Finish takes this count to mean that the pages
    // can be read.
    ++compressed_;
    doneOne_.notify_all();
    return true;
}

void PdfWriter::Compress() {
    // Each helper has its own, because a zlib stream can't be used by two threads at once.
    Deflater deflater;
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping, so a woken helper goes on taking pages until
        // the queue is empty, without another notification.
        work_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        CompressOne(lock, deflater);
    }
}

namespace {

// A character map of single-byte codes.
std::string CMap(const std::string& system, const std::string& name, int type,
                 const std::string& body) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n" + system +
           " def\n/CMapName /" + name + " def\n/CMapType " + std::to_string(type) +
           " def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" + body +
           "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

}  // namespace

// Depends on the glyphs and bytes drawn, so it is called once all pages are done. The seven bodies
// become objects 5 to 11, which is why kFirstPage in Finish is 12: a further object needs both
// changed.
std::vector<std::string> PdfWriter::FontObjects() const {
    // Objects 5 to 11: the font, its glyphs, their description, the font
    // program, the text each character code stands for, the encoding and
    // the glyph of each code.
    constexpr std::size_t first = 5;
    const std::string name = FontName(raw_);
    // A subset font's name starts with six capital letters and a plus sign. They are taken from a
    // hash of the name and the glyphs, so that different subsets of a font are likely to differ in
    // name.
    std::string tag;
    std::size_t hash = std::hash<std::string>{}(name);
    for (quint32 g : glyphs_) hash = hash * 31 + g;
    for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    const std::string fullName = tag + "+" + name;
    auto ref = [&](std::size_t k) { return std::to_string(first + k) + " 0 R"; };
    std::vector<std::string> out(7);
    auto object = [&](std::size_t k, std::string body) { out[k] = std::move(body); };

    object(0, "<</Type /Font /Subtype /Type0 /BaseFont /" + fullName + " /Encoding " + ref(5) +
                  " /DescendantFonts [" + ref(1) + "] /ToUnicode " + ref(4) + ">>");
    std::string widths;
    std::string glyphOfCode;
    for (int b = 0; b < 256; ++b) {
        // Widths are in thousandths of the font size: an advance of 100 pixels at size 167 gives
        // about 598.8. They come from the printer's metrics, so columns keep the spacing they were
        // laid out with.
        Number(widths, advanceOfByte_[b] * 1000 / pixelSize_);
        widths += ' ';
        // The table holds two bytes for each code, the high one first: glyph 258 is stored as 01
        // 02.
        glyphOfCode += static_cast<char>(gidOfByte_[b] >> 8);
        glyphOfCode += static_cast<char>(gidOfByte_[b] & 0xFF);
    }
    object(1, "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + fullName +
                  " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>>"
                  " /FontDescriptor " +
                  ref(2) + " /CIDToGIDMap " + ref(6) + " /W [0 [" + widths + "]]>>");
    // The font's ascent and descent, and a box around the glyphs it holds,
    // in thousandths of the size: what a reader takes a line's height from.
    QRawFont sized = raw_;
    // At 1000 pixels to the em, Qt's measures are already in the unit the descriptor uses.
    sized.setPixelSize(1000);
    QRectF bounds(0, -sized.ascent(), sized.averageCharWidth(), sized.ascent() + sized.descent());
    for (quint32 g : glyphs_) bounds |= sized.pathForGlyph(g).boundingRect();
    // Qt's y points down and PDF's up, so top and bottom change sign, each rounded outward: a top
    // of -750.2 becomes 751 and a bottom of 210.5 becomes -211.
    const int box[4] = {qFloor(bounds.left()), -qCeil(bounds.bottom()), qCeil(bounds.right()),
                        -qFloor(bounds.top())};
    const int ascent = qRound(sized.ascent()), descent = -qRound(sized.descent());
    std::string descriptor = "<</Type /FontDescriptor /FontName /" + fullName +
                             " /Flags 5 /FontBBox [" + std::to_string(box[0]) + " " +
                             std::to_string(box[1]) + " " + std::to_string(box[2]) + " " +
                             std::to_string(box[3]) + "] /ItalicAngle 0 /Ascent " +
                             std::to_string(ascent) + " /Descent " + std::to_string(descent) +
                             " /CapHeight " + std::to_string(ascent) + " /StemV 80";
    // The subset has to number its glyphs by their place in glyphs_, as gidOfByte_ does. If it
    // comes back empty, the descriptor leaves out the reference, but object 8 is still written so
    // that the numbering holds.
    const std::string program = TrueTypeSubset(raw_, glyphs_);
    if (!program.empty()) descriptor += " /FontFile2 " + ref(3);
    object(2, descriptor + ">>");
    object(3, Stream(" /Filter /FlateDecode /Length1 " + std::to_string(program.size()),
                     Deflate(program, kFontLevel)));
    // Codes are single bytes, each the character of Windows-1252 it is in
    // the program's text.
    std::string unicode;
    int mapped = 0;
    for (int b = 0; b < 256; ++b) {
        if (!drawn_[b] || gidOfByte_[b] == 0) continue;
        // A bfchar block may hold at most 100 entries and states its count up front. With 130
        // drawn codes, the first block announces 100 and the second, counting from the current
        // code on, 30.
        if (mapped % 100 == 0) {
            if (mapped > 0) unicode += "endbfchar\n";
            int left = 0;
            for (int c = b; c < 256; ++c) left += drawn_[c] && gidOfByte_[c] != 0;
            unicode += std::to_string(std::min(100, left)) + " beginbfchar\n";
        }
        static constexpr char kDigits[] = "0123456789ABCDEF";
        unicode += '<';
        unicode += kDigits[b >> 4];
        unicode += kDigits[b & 0xF];
        unicode += "> <";
        for (QChar c : charOfByte_[b]) Hex16(unicode, c.unicode());
        unicode += ">\n";
        ++mapped;
    }
    if (mapped > 0) unicode += "endbfchar\n";
    object(4, Stream("", CMap("/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>>",
                              "Adobe-Identity-UCS", 2, unicode)));
    const std::string system =
        "/CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>>";
    // Maps each byte to the character number of the same value, so the widths and the glyph table
    // can both be indexed by byte.
    object(5, Stream(" /Type /CMap /CMapName /Lumitape-Bytes " + system,
                     CMap(system, "Lumitape-Bytes", 1,
                          "1 begincidrange\n<00> <FF> 0\nendcidrange\n")));
    object(6, Stream(" /Filter /FlateDecode", Deflate(glyphOfCode, kFontLevel)));
    return out;
}

std::string PdfWriter::Finish(std::string_view title) {
    EndPage();
    {
        // The calling thread empties the queue first, which also covers the case of no helpers.
        // The wait is then for pages that helpers took earlier and still hold; after it nobody
        // else touches the page data.
        std::unique_lock lock(mutex_);
        // What the helpers have not taken yet is compressed here, all of
        // it on one core.
        Deflater deflater;
        while (CompressOne(lock, deflater)) {
        }
        doneOne_.wait(lock, [this] { return compressed_ == pages_.size(); });
    }

    constexpr std::size_t kFirstPage = 12;
    // Counts object 0 as well. Three pages give 12 + 6 = 18, so objects 1 to 17 are written, and
    // the last page is object 16 with its content in 17.
    const std::size_t objects = kFirstPage + 2 * pages_.size();
    std::vector<std::size_t> offsets(objects, 0);
    // The bytes above 127 in the second line mark the file as binary for programs that would
    // otherwise treat it as text.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::size_t reserve = out.size() + 4096;
    for (const auto& p : pages_) reserve += p->compressed.size() + 200;
    out.reserve(reserve);
    // The offset is noted before the object's number is written, as the cross-reference table must
    // point at that number.
    auto begin = [&](std::size_t n) {
        offsets[n] = out.size();
        Number(out, static_cast<long>(n));
        out += " 0 obj\n";
    };
    auto end = [&] { out += "\nendobj\n"; };

    begin(1);
    out += "<</Type /Catalog /Pages 2 0 R>>";
    end();
    begin(2);
    out += "<</Type /Pages /Count ";
    Number(out, static_cast<long>(pages_.size()));
    out += " /Kids [";
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Number(out, static_cast<long>(kFirstPage + 2 * i));
        out += " 0 R ";
    }
    out += "]>>";
    end();
    begin(3);
    out += "<</Title " + TextString(FromCp1252(title).trimmed()) +
           " /Creator (Lumitape) /Producer (Lumitape) /CreationDate (D:" +
           QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss").toStdString() + "Z)>>";
    end();
    begin(4);
    out += "<</Font <</F1 5 0 R>> /ProcSet [/PDF /Text]>>";
    end();
    const std::vector<std::string> fonts = FontObjects();
    for (std::size_t k = 0; k < fonts.size(); ++k) {
        begin(5 + k);
        out += fonts[k];
        end();
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const std::size_t n = kFirstPage + 2 * i;
        begin(n);
        out += "<</Type /Page /Parent 2 0 R /Resources 4 0 R /MediaBox [0 0 ";
        Number(out, static_cast<long>(page_.width));
        out += ' ';
        Number(out, static_cast<long>(page_.height));
        out += "] /Contents ";
        Number(out, static_cast<long>(n + 1));
        out += " 0 R>>";
        end();
        begin(n + 1);
        out += "<</Filter /FlateDecode /Length ";
        Number(out, static_cast<long>(pages_[i]->compressed.size()));
        out += ">>\nstream\n";
        out += pages_[i]->compressed;
        out += "\nendstream";
        end();
        // Freed as soon as it is copied, so that a long report isn't held twice in memory.
        pages_[i]->compressed = std::string();
        pages_[i]->content = std::string();
    }
    const std::size_t xref = out.size();
    out += "xref\n0 ";
    Number(out, static_cast<long>(objects));
    out += "\n0000000000 65535 f \n";
    // Readers find entries by position, so each must be exactly 20 bytes, the blank before the
    // line break included. Every object from 1 up must have gone through begin, or its offset
    // would be 0.
    for (std::size_t n = 1; n < objects; ++n) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[n]);
        out += entry;
    }
    out += "trailer\n<</Size ";
    Number(out, static_cast<long>(objects));
    out += " /Root 1 0 R /Info 3 0 R>>\nstartxref\n";
    // Readers start from the end of the file: this offset leads them to the table, and the trailer
    // to the catalog.
    Number(out, static_cast<long>(xref));
    out += "\n%%EOF\n";
    return out;
}

}  // namespace platform_internal
