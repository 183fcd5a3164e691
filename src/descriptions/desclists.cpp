/*
 * Holds the table of the seven description lists, fills them and looks texts up by code.
 * InitDescLists takes each list from its configuration file if that exists, otherwise from the
 * string table, and replaces the list only after a complete fill. A lookup turns the code byte
 * into a position through a table built at compile time, then reads that slot.
 */
#include "descriptions/desclists.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "resources/strings.h"

namespace {

// Rows must stay in ListId order, since InfoOf uses the enum value as the index. Default texts
// have consecutive ids: the 42 Subjects use 256 to 297.
const ListInfo kLists[kListCount] = {
    {ListId::Subjects, 42, 256, 303, "lumisubj.cfg", 401},
    {ListId::Forms, 24, 304, 335, "lumiform.cfg", 402},
    {ListId::Ratings, 8, 336, 351, "lumiratg.cfg", 403},
    {ListId::Formats, 14, 400, 415, "lumifmat.cfg", 404},
    {ListId::ColorTypes, 4, 368, 383, "lumicolr.cfg", 405},
    {ListId::SoundTypes, 8, 384, 399, "lumisoun.cfg", 406},
    {ListId::MpaaCodes, 8, 352, 367, "lumimpaa.cfg", 407},
};

// The order decides what a failure leaves behind: if Formats fails, Subjects and ColorTypes are
// already new and the other five are unchanged.
const ListId kInitOrder[kListCount] = {ListId::Subjects, ListId::ColorTypes, ListId::Formats,
                                       ListId::Forms,    ListId::Ratings,    ListId::SoundTypes,
                                       ListId::MpaaCodes};

bool FillFromDefaults(const ListInfo& info, DescriptionList& list, Failure& failure) {
    for (int i = 0; i < info.entries; ++i) {
        std::string_view text = StringText(info.firstDefaultId + i);
        // An empty default counts as missing and fails the whole list.
        if (text.empty()) {
            failure = {IDS_ID_LOADSTRING, IDS_INITDESC_CAPTION};
            return false;
        }
        char* slot = list.slotBytes.data() + static_cast<std::ptrdiff_t>(i) * kDescSlotSize;
        std::memset(slot, 0, kDescSlotSize);
        // At most 15 bytes are copied over the zeroed slot, so byte 15 stays NUL even for a longer
        // text.
        std::memcpy(slot, text.data(), text.size() < kDescTextMax ? text.size() : kDescTextMax);
    }
    return true;
}

bool FillFromFile(FileSystem& fs, const ListInfo& info, DescriptionList& list, Failure& failure) {
    // Named in full, so that the user can tell which file to mend or delete.
    auto fail = [&](int message, int error) {
        failure = {message, IDS_INITDESC_CAPTION, ResolvedPath(fs, info.configFile), error};
        return false;
    };
    int fd = -1;
    if (int e = fs.Open(info.configFile, FileSystem::Mode::Read, fd))
        return fail(IDS_ID_READ_FAILED, e);
    for (int i = 0; i < info.entries; ++i) {
        // Entries lie 15 bytes apart in the file but 16 in memory: entry 2 comes from file bytes
        // 30 to 44 and lands at 32 to 46, with its NUL at 47.
        char* slot = list.slotBytes.data() + static_cast<std::ptrdiff_t>(i) * kDescSlotSize;
        std::size_t got = 0;
        int e = fs.Read(fd, slot, kDescTextMax, got);
        // A file that ends early is refused with no system error to report; bytes after the last
        // entry are never read.
        if (e || got != kDescTextMax) {
            fs.Close(fd);
            return e ? fail(IDS_ID_READ_FAILED, e) : fail(IDS_ID_SHORT, 0);
        }
        slot[kDescTextMax] = '\0';
    }
    if (int e = fs.Close(fd)) return fail(IDS_ID_CLOSE_FAILED, e);
    return true;
}

}  // namespace

// The view points into slotBytes, so it must not be used after the list is destroyed or refilled.
std::string_view DescriptionList::Slot(int i) const {
    if (i < 0 || i >= kDescSlots) return {};
    const char* slot = slotBytes.data() + static_cast<std::ptrdiff_t>(i) * kDescSlotSize;
    return {slot, strnlen(slot, kDescTextMax)};
}

const ListInfo& InfoOf(ListId id) { return kLists[static_cast<int>(id)]; }

DescriptionList& ListOf(DescLists& lists, ListId id) { return lists[static_cast<int>(id)]; }
const DescriptionList& ListOf(const DescLists& lists, ListId id) {
    return lists[static_cast<int>(id)];
}

bool InitDescLists(DescLists& lists, FileSystem& fs, Failure& failure) {
    try {
        for (ListId id : kInitOrder) {
            const ListInfo& info = InfoOf(id);
            // Read into a copy, so that a list the call fails on keeps what
            // it held when the defaults or the file give out halfway.
            DescriptionList fresh;
            // Defaults serve only for an absent file; one that exists but cannot be read is a
            // failure.
            bool ok = fs.Exists(info.configFile) ? FillFromFile(fs, info, fresh, failure)
                                                 : FillFromDefaults(info, fresh, failure);
            if (!ok) return false;
            ListOf(lists, id) = fresh;
        }
    } catch (const std::bad_alloc&) {
        failure = {IDS_ID_ALLOC, IDS_INITDESC_CAPTION};
        return false;
    }
    return true;
}

bool DefaultDescLists(DescLists& lists, Failure& failure) {
    for (ListId id : kInitOrder) {
        DescriptionList fresh;
        if (!FillFromDefaults(InfoOf(id), fresh, failure)) return false;
        ListOf(lists, id) = fresh;
    }
    return true;
}

DescFileIdentities IdentifyDescFiles(FileSystem& fs) {
    DescFileIdentities seen;
    for (int i = 0; i < kListCount; ++i) seen[i] = IdentifyFile(fs, kLists[i].configFile);
    return seen;
}

namespace {

// The first position of every byte in CodeAlphabet, or -1: every line of a
// report looks up six codes.
struct CodePositions {
    signed char of[256];
    constexpr CodePositions() : of() {
        for (int c = 0; c < 256; ++c) of[c] = -1;
        // Runs backwards so that the lowest position would win if a code appeared twice.
        for (int i = kDescSlots - 1; i >= 0; --i)
            of[static_cast<unsigned char>(CodeAlphabet[i])] = static_cast<signed char>(i);
    }
};
constexpr CodePositions kCodePositions;

}  // namespace

// The cast keeps bytes above 127 from becoming negative indexes where char is signed. Byte 0 is
// not in the alphabet and gives -1.
int CodePosition(char code) { return kCodePositions.of[static_cast<unsigned char>(code)]; }

// With the default count, Ratings has 8 positions: 'H' is position 7 and is found, 'I' is 8 and
// gives an empty text. Larger counts are held to 42, and 0 finds nothing.
std::string_view DescriptionLookup(const DescLists& lists, ListId list, char code, int positions) {
    if (positions < 0) positions = InfoOf(list).entries;
    if (positions > kDescSlots) positions = kDescSlots;
    int i = CodePosition(code);
    if (i >= 0 && i < positions) return ListOf(lists, list).Slot(i);
    return {};
}
