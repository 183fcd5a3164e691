/*
 * Reads a collection file whole, has its XML unpacked, walks that XML once and hands the entries
 * on to become a table. One XmlReader is passed down through the nested readers, and its position
 * is their shared state: each child element must be consumed, by taking its text, reading its
 * children or skipping it, before the next is asked for. Faults in the XML are looked for after
 * the loops, not inside them.
 */
#include "files/tellico_dlg.h"

#include "platform/xmlreader.h"
#include "resources/stringids.h"

namespace {

// The texts of the elements named `item` inside a list element
// ("directors" of "director"s).
void ReadList(XmlReader& xml, const char* item, std::vector<std::string>& into) {
    while (xml.NextChild()) {
        if (xml.Name() == item)
            into.push_back(xml.Text());
        else
            xml.Skip();
    }
}

// A cast table's rows: the first column is the actor, the second the role.
void ReadCast(XmlReader& xml, std::vector<std::string>& into) {
    while (xml.NextChild()) {
        if (xml.Name() != "cast") {
            xml.Skip();
            continue;
        }
        // Only the first child of a row can be the actor. The flag drops after any element, so a
        // row that starts with something other than a "column" adds nobody.
        bool first = true;
        while (xml.NextChild()) {
            if (first && xml.Name() == "column")
                into.push_back(xml.Text());
            else
                xml.Skip();
            first = false;
        }
    }
}

TellicoEntry ReadEntry(XmlReader& xml) {
    TellicoEntry e;
    // Taken before the children are read, since reading them moves the reader on.
    e.line = xml.Line();
    // Only the entry's own children: a date's <year> inside <cdate> is no
    // year of the film.
    while (xml.NextChild()) {
        // Elements that are absent leave their field empty. A repeated "title" replaces the
        // earlier one, while a repeated "directors" adds to the list.
        const std::string name = xml.Name();
        if (name == "title")
            e.title = xml.Text();
        else if (name == "year")
            e.year = xml.Text();
        else if (name == "running-time")
            e.runningTime = xml.Text();
        else if (name == "certification")
            e.certification = xml.Text();
        else if (name == "medium")
            e.medium = xml.Text();
        else if (name == "color")
            e.color = xml.Text();
        else if (name == "comments")
            e.comments = xml.Text();
        else if (name == "directors")
            ReadList(xml, "director", e.directors);
        else if (name == "genres")
            ReadList(xml, "genre", e.genres);
        else if (name == "casts")
            ReadCast(xml, e.cast);
        else
            xml.Skip();
    }
    return e;
}

}  // namespace

TellicoXml ReadTellicoEntries(std::string_view text, std::vector<TellicoEntry>& entries,
                              long& line) {
    entries.clear();
    line = 0;
    XmlReader xml(text);
    if (!xml.NextChild() || xml.Name() != "tellico") {
        // A root of another name is a sound document of some other kind; only a reader that failed
        // counts as damaged and gives a line.
        if (!xml.Failed()) return TellicoXml::NotTellico;
        line = xml.Line();
        return TellicoXml::Damaged;
    }
    bool videos = false;
    while (xml.NextChild()) {
        // Once one video collection has been entered, `videos` makes later ones be skipped, as
        // collections of other types are.
        if (xml.Name() != "collection" || videos || xml.Attribute("type") != kTellicoVideoType) {
            xml.Skip();
            continue;
        }
        videos = true;
        while (xml.NextChild()) {
            if (xml.Name() == "entry")
                entries.push_back(ReadEntry(xml));
            else
                xml.Skip();
        }
    }
    // The loops above end alike at the last child and at a fault, so this check tells them apart.
    // Entries read before the fault are dropped, not returned as a partial list.
    if (xml.Failed()) {
        line = xml.Line();
        entries.clear();
        return TellicoXml::Damaged;
    }
    // A video collection without entries still counts as read and leads to a table with headers
    // and no rows.
    return videos ? TellicoXml::Read : TellicoXml::NoVideos;
}

bool ReadTellicoFile(FileSystem& fs, const std::string& path, ImportTable& table,
                     Failure& failure) {
    // Emptied first, so every failure below leaves an empty table, not an earlier file's rows.
    table = ImportTable{};
    std::string bytes;
    if (int e = ReadWholeFile(fs, path, bytes)) {
        failure = {IDS_CSV_READ_FAILED, IDS_CSV_IMPORT_CAPTION, path, e};
        return false;
    }
    std::string text;
    switch (TellicoDocumentOf(bytes, text)) {
    case TellicoArchive::Read: break;
    case TellicoArchive::TooLarge:
        // The limit is passed in units of 2^20 bytes, here 256.
        failure = {IDS_CSV_TELLICO_TOO_LARGE, IDS_CSV_IMPORT_CAPTION, path, 0,
                   static_cast<long long>(kMaxTellicoDocument >> 20)};
        return false;
    // No zip archive, no document in it and a document that cannot be unpacked all give the same
    // message.
    default: failure = {IDS_CSV_NOT_TELLICO, IDS_CSV_IMPORT_CAPTION, path}; return false;
    }
    std::vector<TellicoEntry> entries;
    long line = 0;
    switch (ReadTellicoEntries(text, entries, line)) {
    case TellicoXml::Read: break;
    case TellicoXml::Damaged:
        failure = {IDS_CSV_TELLICO_XML, IDS_CSV_IMPORT_CAPTION, path, 0, line};
        return false;
    case TellicoXml::NoVideos:
        failure = {IDS_CSV_NO_VIDEOS, IDS_CSV_IMPORT_CAPTION, path};
        return false;
    case TellicoXml::NotTellico:
        failure = {IDS_CSV_NOT_TELLICO, IDS_CSV_IMPORT_CAPTION, path};
        return false;
    }
    table = TellicoTable(entries);
    return true;
}
