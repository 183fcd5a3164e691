/*
 * Turns the texts of one description list into the fixed-width bytes of its configuration file,
 * and supplies the stored or default texts to edit. A set passes through ConfigurationBytes before
 * WriteDescriptionSet puts it in place by way of a temporary file, while RestoreDefaultSet deletes
 * the file instead. Neither touches the lists in memory.
 */
#include "descriptions/customize.h"

#include <cerrno>

#include "resources/strings.h"
#include "storage/fieldtext.h"
#include "storage/replacefile.h"

namespace {

// One entry of the file: the text up to a NUL, trimmed, cut and padded.
std::string Entry(std::string_view line) {
    std::size_t nul = line.find('\0');
    if (nul != std::string_view::npos) line = line.substr(0, nul);
    std::string text = Trimmed(line);
    // Cuts and pads in one step: a 5-character text gains 10 blanks. FillFromFile reads 15 bytes
    // per entry with no separator, so any other width would shift all later entries.
    text.resize(kDescTextMax, ' ');
    return text;
}

}  // namespace

// Leaves `list` as it was when no row has the command.
bool ListOfCommand(int command, ListId& list) {
    for (int i = 0; i < kListCount; ++i) {
        const ListInfo& info = InfoOf(static_cast<ListId>(i));
        if (info.customizeCommand == command) {
            list = info.id;
            return true;
        }
    }
    return false;
}

std::vector<std::string> CurrentDescriptionSet(const DescLists& lists, ListId list) {
    std::vector<std::string> set;
    int entries = InfoOf(list).entries;
    set.reserve(static_cast<std::size_t>(entries));
    // Slot returns a view into the list, so each text is copied here and the set outlives a
    // rebuild.
    for (int i = 0; i < entries; ++i) set.emplace_back(ListOf(lists, list).Slot(i));
    return set;
}

std::string DefaultDescription(ListId list, int index) {
    const ListInfo& info = InfoOf(list);
    if (index < 0 || index >= info.entries) return {};
    std::string_view text = StringText(info.firstDefaultId + index);
    return std::string(text.substr(0, kDescTextMax));
}

std::string ConfigurationBytes(ListId list, const std::vector<std::string>& lines) {
    int entries = InfoOf(list).entries;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(entries) * kDescTextMax);
    for (int i = 0; i < entries; ++i)
        bytes += Entry(static_cast<std::size_t>(i) < lines.size() ? std::string_view(lines[i])
                                                                  : std::string_view());
    return bytes;
}

namespace {

// "lumicolr.new" beside "lumicolr.cfg", or beside the file it leads to.
std::string TemporaryNameOf(std::string file) {
    std::size_t dot = file.rfind('.');
    std::size_t slash = file.rfind('/');
    // A dot counts only within the last path component: "a.b/colors" becomes "a.b/colors.new", not
    // "a.new".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) file.erase(dot);
    return file + ".new";
}

}  // namespace

std::string TemporaryConfigurationName(ListId list) {
    return TemporaryNameOf(InfoOf(list).configFile);
}

int WriteDescriptionSet(FileSystem& fs, ListId list, const std::vector<std::string>& lines) {
    const std::string bytes = ConfigurationBytes(list, lines);
    // A half-written file under the configuration name would make the next
    // start fail, so the name changes only once the whole set is on disk.
    FileReplacement replacement(fs, InfoOf(list).configFile, TemporaryNameOf);
    if (int e = replacement.Create()) return e;
    if (int e = fs.Write(replacement.Fd(), bytes.data(), bytes.size())) return e;
    bool flushFailed = false;
    if (int e = replacement.Finish(flushFailed)) return e;
    return replacement.Commit({}).error;
}

int RestoreDefaultSet(FileSystem& fs, ListId list) {
    const std::string target = InfoOf(list).configFile;
    int e = fs.Remove(target);
    // Nothing was removed, so there is no folder change to sync.
    if (e == ENOENT) return 0;
    if (e) return e;
    // An error from here is returned with the file already gone.
    return fs.SyncFolder(target);
}
