/*
 * Works in two steps that keep no shared state: one unpacks a collection archive held in memory
 * into its XML text, the other turns entries already parsed from such text into import rows. The
 * parsing between them is the caller's. The helpers ahead of them only shape strings for the rows,
 * and the comments column is built up from several parts of an entry.
 */
#include "files/tellico.h"

#include <zip.h>

#include <memory>

#include "files/csvrecords.h"
#include "storage/fieldtext.h"

namespace {

struct ArchiveCloser {
    // Discarding closes the archive without writing anything back and frees the source it took
    // over.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Starting at `from` leaves out the leading items: "A", "B", "C" from 1 with ", " gives "B, C". A
// `from` at or past the end gives an empty string.
std::string Joined(const std::vector<std::string>& items, std::size_t from, const char* between) {
    std::string out;
    for (std::size_t i = from; i < items.size(); ++i) {
        if (i > from) out += between;
        out += items[i];
    }
    return out;
}

// Appends a part to the comments, after a blank when the text before ends
// a sentence and after "; " otherwise.
void AddPart(std::string& comments, const std::string& part) {
    if (part.empty()) return;
    // "Good" and "Genre: Drama" become "Good; Genre: Drama", but "Good." gives "Good. Genre:
    // Drama". Empty comments get no separator.
    if (!comments.empty()) {
        const char last = comments.back();
        comments += last == '.' || last == '!' || last == '?' || last == ';' ? " " : "; ";
    }
    comments += part;
}

// Tellico keeps a paragraph's line breaks as "<br/>" in the text.
std::string WithoutBreaks(std::string text) {
    for (const char* tag : {"<br/>", "<br />", "<br>"}) {
        const std::string t = tag;
        // The search resumes at the blank just written, which cannot begin a tag, so it moves on.
        // Only these three spellings are replaced; "<BR>" stays.
        for (std::size_t at = text.find(t); at != std::string::npos; at = text.find(t, at))
            text.replace(at, t.size(), " ");
    }
    return Trimmed(OneLine(text));
}

// Tellico's own certifications are US ratings written "PG-13 (USA)"; ours
// are the same ratings without the country.
std::string Certification(std::string text) {
    text = Trimmed(text);
    static constexpr std::string_view kUsa = " (USA)";
    // "PG-13 (USA)" has 11 characters and keeps its first 5. Another country's suffix is left in
    // place.
    if (text.size() > kUsa.size() &&
        text.compare(text.size() - kUsa.size(), kUsa.size(), kUsa) == 0)
        text = Trimmed(text.substr(0, text.size() - kUsa.size()));
    return text;
}

}  // namespace

bool IsTellicoFileName(std::string_view name) {
    if (name.size() < 3) return false;
    std::string_view end = name.substr(name.size() - 3);
    return end[0] == '.' && (end[1] == 't' || end[1] == 'T') && (end[2] == 'c' || end[2] == 'C');
}

TellicoArchive TellicoDocumentOf(std::string_view zip, std::string& xml, std::size_t limit) {
    xml.clear();
    zip_error_t error;
    zip_error_init(&error);
    // The buffer is only read: libzip is given no ownership and no write.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return TellicoArchive::NotZip;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // The archive takes over the source only when opening succeeds; after a failure it is
        // still ours to free.
        zip_source_free(source);
        return TellicoArchive::NotZip;
    }
    const zip_int64_t index = zip_name_locate(archive.get(), kTellicoDocument, 0);
    if (index < 0) return TellicoArchive::NoDocument;
    // Declared after `archive`, so it is destroyed first, while the archive it reads from is still
    // open.
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file) return TellicoArchive::Damaged;
    // The size the archive states is not trusted: the document is read in
    // pieces up to the limit.
    char piece[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), piece, sizeof piece);
        if (got < 0) {
            xml.clear();
            return TellicoArchive::Damaged;
        }
        if (got == 0) break;
        // Tested before appending, so `xml` never grows past `limit`; a document of exactly
        // `limit` bytes is accepted.
        if (xml.size() + static_cast<std::size_t>(got) > limit) {
            xml.clear();
            return TellicoArchive::TooLarge;
        }
        xml.append(piece, static_cast<std::size_t>(got));
    }
    return TellicoArchive::Read;
}

ImportTable TellicoTable(const std::vector<TellicoEntry>& entries) {
    ImportTable table;
    table.headers = {"Title",         "Year",  "Director", "Cast",  "Running Time",
                     "Certification", "Genre", "Medium",   "Color", "Comments"};
    table.rows.reserve(entries.size());
    for (const TellicoEntry& e : entries) {
        CsvRow row;
        row.line = e.line;
        // Breaks go first because AddPart looks at the last character: after "Great.<br/>" it
        // would otherwise see ">" and add "; ".
        std::string comments = WithoutBreaks(e.comments);
        if (e.directors.size() > 1) AddPart(comments, "Director: " + Joined(e.directors, 1, ", "));
        if (e.genres.size() > 1) AddPart(comments, "Genre: " + Joined(e.genres, 1, ", "));
        // The names just added have not been through this yet.
        comments = WithoutBreaks(comments);
        // The fields follow the order of the headers above; a change to one list needs the same
        // change in the other.
        row.fields = {e.title,
                      e.year,
                      e.directors.empty() ? std::string() : e.directors[0],
                      Joined(e.cast, 0, "; "),
                      e.runningTime,
                      Certification(e.certification),
                      e.genres.empty() ? std::string() : e.genres[0],
                      e.medium,
                      e.color,
                      comments};
        table.rows.push_back(std::move(row));
    }
    return table;
}
