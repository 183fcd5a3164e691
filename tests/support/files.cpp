/*
 * Builds and reads back the bytes that tests put on disk or compare. Records pass through as plain
 * memory images, so a catalog is its records end to end, with no header or separator. The zip
 * archive is likewise made in memory and handed back as a string.
 */
#include "files.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "records.h"

std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& files) {
    zip_error_t error;
    zip_error_init(&error);
    // Written into a buffer the source keeps after the archive is closed.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive gives up its hold on the source, so a second one is taken here; without
    // it the finished bytes would be gone before they are read.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) return {};
    // The archive borrows these bytes and reads them only at zip_close, so `files` must stay
    // unchanged until then.
    for (const auto& [name, bytes] : files)
        zip_file_add(archive, name.c_str(),
                     zip_source_buffer(archive, bytes.data(), bytes.size(), 0), ZIP_FL_OVERWRITE);
    std::string out;
    if (zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
        char piece[4096];
        for (zip_int64_t got; (got = zip_source_read(buffer, piece, sizeof piece)) > 0;)
            out.append(piece, static_cast<std::size_t>(got));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RecordBytes(const CatalogRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::string CatalogBytes(std::initializer_list<CatalogRecord> records) {
    std::string bytes;
    for (const CatalogRecord& r : records) bytes += RecordBytes(r);
    return bytes;
}

std::string CatalogBytes(const std::vector<CatalogRecord>& records) {
    std::string bytes;
    for (const CatalogRecord& r : records) bytes += RecordBytes(r);
    return bytes;
}

std::vector<CatalogRecord> CatalogRecords(const std::string& bytes) {
    // The division drops a short tail: two and a half records give two.
    std::vector<CatalogRecord> records(bytes.size() / kRecordSize);
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * kRecordSize);
    return records;
}

std::string DescriptionEntry(const std::string& text) {
    // The text may have at most 15 characters, as the subtraction is unsigned; "Drama" gets ten
    // blanks.
    return text + std::string(15 - text.size(), ' ');
}

std::string FilmCatalog(long count) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(count) * kRecordSize);
    for (long i = 0; i < count; ++i) {
        char title[32];
        // Five digits with leading zeros keep text order the same as number order up to 99999:
        // "Film 00009" sorts before "Film 00010".
        std::snprintf(title, sizeof title, "Film %05ld", i);
        bytes += RecordBytes(MakeRecord(title, "2000"));
    }
    return bytes;
}
