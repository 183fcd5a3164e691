#pragma once

#include <QFont>
#include <QRawFont>
#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class QPaintDevice;

namespace platform_internal {

// The PDF file printer's document: text in the printer's one font, the
// font embedded once with the glyphs the text uses, and filled rectangles,
// which is all that printing draws. Pages are laid out in device pixels
// from the printable area's top left corner, as on the other printers.
// Qt's PDF engine spends most of a long report placing every glyph on its
// own; here a line is one string, and the pages are compressed on worker
// threads while the next ones are drawn.
class PdfWriter {
public:
    struct Page {
        int width = 0;  // the paper, in points
        int height = 0;
        double left = 0;  // the printable area's top left corner, in points
        double top = 0;
        double pointsPerPixel = 1;
    };
    // `font` is sized for `device`, whose resolution the pixels are of.
    PdfWriter(const Page& page, const QFont& font, const QPaintDevice& device);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Single-byte text whose first character's left edge is at x and whose
    // baseline is at y.
    void Text(int x, int baseline, std::string_view text);
    // A rectangle filled with a gray from 0 (black) to 1 (white).
    void Fill(int left, int top, int right, int bottom, double gray);
    void NewPage();
    // The font's ascent in pixels: a text's top is this far above its
    // baseline.
    int Ascent() const { return ascent_; }
    // The whole file; the writer takes nothing more after.
    std::string Finish(std::string_view title);

private:
    struct PageData {
        std::string content;
        std::string compressed;
    };
    void StartPage();
    void Draw(unsigned char byte);
    void EndPage();
    void Compress();
    class Deflater;
    bool CompressOne(std::unique_lock<std::mutex>& lock, Deflater& deflater);
    std::vector<std::string> FontObjects() const;

    Page page_;
    QRawFont raw_;
    int pixelSize_ = 0;
    int ascent_ = 0;
    std::string pageStart_;
    // The font's glyph of each byte, and the advance the printer's metrics
    // give it in pixels.
    std::array<quint32, 256> glyphOfByte_{};
    std::array<double, 256> advanceOfByte_{};
    std::array<QString, 256> charOfByte_{};
    // The embedded font's glyphs (0 the missing glyph), numbered as they
    // are first drawn; the bytes drawn so far, and the embedded glyph of
    // each.
    std::vector<quint32> glyphs_{0};
    std::array<bool, 256> drawn_{};
    std::array<quint16, 256> gidOfByte_{};

    std::string content_;  // the page being drawn
    bool inText_ = false;
    // Where the last line of the text object began, and the leading set.
    bool placed_ = false;
    int lineX_ = 0;
    int lineY_ = 0;
    int leading_ = -1;
    double gray_ = 0;
    std::vector<std::unique_ptr<PageData>> pages_;

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable doneOne_;
    std::deque<PageData*> waiting_;
    std::size_t compressed_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace platform_internal
