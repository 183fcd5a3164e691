#pragma once

#include <array>
#include <string>
#include <string_view>

#include "storage/failure.h"
#include "storage/filelock.h"
#include "storage/filesystem.h"

// The 42 codes a coded field can hold; position i of every list has code
// CodeAlphabet[i]. Byte 0 in a record means no value.
inline constexpr char CodeAlphabet[42] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                                          'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
                                          'W', 'X', 'Y', 'Z', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', '0', '#', '$', '%', '&', '!', '*'};

inline constexpr int kDescSlots = 42;
inline constexpr int kDescSlotSize = 16;
inline constexpr int kDescTextMax = 15;

enum : int {
    IDS_NONE = 302,
    IDS_INITDESC_CAPTION = 248,
    IDS_ID_ALLOC = 249,
    IDS_ID_LOADSTRING = 250,
    IDS_ID_READ = 251,
    IDS_ID_CLOSE = 252,
    IDS_ID_LOCK = 253,
    // Formats with the set's file (and the system's reason).
    IDS_ID_READ_FAILED = 1322,
    IDS_ID_SHORT = 1323,
    IDS_ID_CLOSE_FAILED = 1324,
};

// One list: 42 slots of 16 bytes, each a description of at most 15
// characters and a NUL; slots past the list's entries stay zero.
struct DescriptionList {
    std::array<char, static_cast<std::size_t>(kDescSlots) * kDescSlotSize> slotBytes{};

    // The description of position i as stored (blank-padded), or empty.
    std::string_view Slot(int i) const;
};

// The seven lists, in the order of their record fields' customize commands.
enum class ListId { Subjects, Forms, Ratings, Formats, ColorTypes, SoundTypes, MpaaCodes };
inline constexpr int kListCount = 7;

struct ListInfo {
    ListId id;
    int entries;
    int firstDefaultId;
    int headerId;
    const char* configFile;
    int customizeCommand;
};

const ListInfo& InfoOf(ListId id);

// The seven lists of a session, in ListId order.
using DescLists = std::array<DescriptionList, kListCount>;
DescriptionList& ListOf(DescLists& lists, ListId id);
const DescriptionList& ListOf(const DescLists& lists, ListId id);

// Fills every list from its configuration file, or from the defaults of the
// string table when it has none, in the fixed order Subjects, Color Types,
// Formats, Forms, Ratings, Sound Types, MPAA Codes. Stops at the first
// failure with its report and false; lists done before it keep their new
// contents, the later ones what they held.
bool InitDescLists(DescLists& lists, FileSystem& fs, Failure& failure);

// Fills every list from the defaults of the string table alone; false, with
// the report, when one is missing there.
bool DefaultDescLists(DescLists& lists, Failure& failure);

// The configuration files as they are now, in the lists' order: a change
// by any window (written, replaced, deleted) changes one of them.
using DescFileIdentities = std::array<FileIdentity, kListCount>;
DescFileIdentities IdentifyDescFiles(FileSystem& fs);

// The stored description of `code` in `list`, scanning the first
// `positions` positions (the list's entry count when negative); empty when
// no position has that code.
std::string_view DescriptionLookup(const DescLists& lists, ListId list, char code,
                                   int positions = -1);

// The position of `code` in the alphabet, or -1.
int CodePosition(char code);
