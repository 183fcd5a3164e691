/*
 * Converts between single-byte text and Qt's UTF-16 strings through one table, indexed by byte on
 * the way in and searched by character on the way out.
 */
#include "platform/cp1252.h"

namespace {

// Bytes 0x80-0x9F; 0 marks the five bytes that have no character.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString FromCp1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the range test
        // below.
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            char16_t u = kHigh[b - 0x80];
            // Undefined bytes keep their value, so nothing is lost on the way back.
            out.append(QChar(u ? u : static_cast<char16_t>(b)));
        } else {
            out.append(QChar(static_cast<char16_t>(b)));
        }
    }
    return out;
}

std::string ToCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar qc : text) {
        char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        if (u >= 0x80 && u <= 0x9F) mapped = static_cast<char>(u);
        // The index gives the byte back: U+2019 is found at 18, so it becomes 0x80 + 18 = 0x92.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] != 0 && kHigh[i] == u) mapped = static_cast<char>(0x80 + i);
        out.push_back(mapped);
    }
    return out;
}

QString FromFileName(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A replacement character is written as its own three UTF-8 bytes, not as the byte it stood for.
std::string ToFileName(const QString& text) { return text.toUtf8().toStdString(); }
