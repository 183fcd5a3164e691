// genbench: writes a full catalog of made-up but plausible titles for the
// benchmarks and for trying the program on a large collection.
//
//   genbench <out.dat> [count=32767] [seed=1]
//
// The content comes from our own splitmix64 generator and fixed word lists,
// so the same count and seed give the same bytes on every machine.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "atomicwrite.h"
#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "transactions/recordkey.h"

namespace {

// Fills a vector of catalog records with random but well-formed values and writes it out as one
// catalog. A single generator is handed by reference from main through MakeRecord down to the
// title, name and code helpers, so what a draw returns depends on how many came before it. Adding
// or removing one draw, or one word in a list, therefore changes the records that follow. Once the
// records are filled, main draws again to group them into cassettes, sorts them by record key and
// writes them. The numbering must precede the sort, because it follows the order of creation and
// not the order of titles.
constexpr int kMaxCassette = 9999;

// Keeps nothing but one 64-bit counter, which grows by a fixed odd step at each draw; the output
// is a scrambled copy of it. Unsigned overflow wraps by definition here, so the arithmetic gives
// the same numbers with any conforming compiler. The standard library's distributions would not
// promise that.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // The sum is stored back before scrambling, so the shifts and multiplications below work
        // on a copy and never feed into the next state.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; the modulo bias is far below anything a benchmark notices.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included, and hi must not be below lo, or Below would get zero or a negative
    // count. Between(60, 240) asks for Below(181), which gives 0 to 180, and so returns 60 to 240.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Below(100) gives 0 to 99, so Percent(8) holds for the eight values 0 to 7. Percent(0) never
    // holds and Percent(100) always does, yet both still use up a draw.
    bool Percent(int p) { return Below(100) < p; }

private:
    std::uint64_t state_;
};

// The list's length is deduced from its array type, so a list can grow without a count to
// maintain. A plain pointer would not compile here.
template <std::size_t N>
const char* Pick(SplitMix64& rng, const char* const (&list)[N]) {
    return list[rng.Below(static_cast<int>(N))];
}

const char* const kAdjectives[] = {
    "Last",   "Silent",   "Dark",      "Golden",  "Broken",  "Hidden",    "Lonely",
    "Savage", "Crimson",  "Secret",    "Endless", "Wild",    "Lost",      "Burning",
    "Frozen", "Electric", "Distant",   "Bitter",  "Sweet",   "Restless",  "Naked",
    "Deadly", "Midnight", "Forgotten", "Eternal", "Painted", "Shattered", "Quiet",
    "Little", "Great",    "Strange",   "Final",   "Long",    "Blue",      "Red",
    "Black",  "White",    "Iron",      "Glass",   "Velvet",  "Hollow",    "Wicked",
    "Brave",  "Gentle",   "Falling",   "Rising",  "Haunted", "Crooked",   "Scarlet"};

const char* const kNouns[] = {
    "Road",     "River",   "City",    "Night",    "Heart",     "Stranger", "Kingdom", "Summer",
    "Winter",   "Empire",  "Storm",   "Island",   "Horizon",   "Mirror",   "Garden",  "Desert",
    "Frontier", "Harbor",  "Train",   "Bridge",   "Moon",      "Sun",      "Star",    "Ghost",
    "Angel",    "Devil",   "Soldier", "Sheriff",  "Detective", "Doctor",   "Widow",   "Dancer",
    "Gambler",  "Pilot",   "Witness", "Prisoner", "Spy",       "Hunter",   "Thief",   "Queen",
    "King",     "Knight",  "Dragon",  "Castle",   "Valley",    "Mountain", "Ocean",   "Forest",
    "Canyon",   "Highway", "Journey", "Promise",  "Shadow",    "Echo",     "Fire",    "Rain",
    "Thunder",  "Wind",    "Rose",    "Diamond",  "Letter",    "Voyage",   "Affair",  "Legend",
    "Paradise", "Hotel",   "Circus",  "Machine",  "Planet",    "Signal",   "Code",    "Game",
    "Debt",     "Mission", "Escape",  "Alibi"};

// Used after "in" and "from", which is why some entries start with a lower-case article.
const char* const kPlaces[] = {"Paris",      "Rio",        "Tokyo",   "Berlin",    "Vienna",
                               "Casablanca", "Chicago",    "Texas",   "Bombay",    "Cairo",
                               "Venice",     "Manhattan",  "Havana",  "Shanghai",  "Monte Carlo",
                               "Tangier",    "Dublin",     "Montana", "Alaska",    "the Pacific",
                               "the Desert", "the Jungle", "Space",   "Tombstone", "Marrakesh",
                               "Lisbon",     "Rome",       "London",  "Hong Kong", "Old Mexico"};

// Each entry brings its own leading space, since MakeTitle appends it directly to the title.
const char* const kSequels[] = {
    " II",     " III",     " IV",           " 2",        " 3", " Part II",
    " Part 3", " Returns", " Strikes Back", " Revisited"};

const char* const kSurnames[] = {
    "Abbott",   "Allen",    "Anderson",   "Baker",        "Barrett",
    "Bennett",  "Blake",    "Brennan",    "Brooks",       "Burke",
    "Caldwell", "Carter",   "Chandler",   "Cole",         "Collins",
    "Crawford", "Dalton",   "Davies",     "Dawson",       "Donovan",
    "Drake",    "Ellis",    "Evans",      "Farrell",      "Fisher",
    "Fleming",  "Foster",   "Garland",    "Gardner",      "Grant",
    "Hale",     "Harper",   "Hayes",      "Holt",         "Howard",
    "Hughes",   "Jennings", "Kane",       "Keller",       "Lambert",
    "Lane",     "Lawson",   "Lloyd",      "Lowell",       "Malone",
    "Marsh",    "Mason",    "McAllister", "McBride",      "Mercer",
    "Monroe",   "Morgan",   "Nolan",      "O'Brien",      "O'Hara",
    "Palmer",   "Parker",   "Quinn",      "Reed",         "Reynolds",
    "Rhodes",   "Riley",    "Russell",    "Sawyer",       "Shaw",
    "Sinclair", "Sloane",   "Stanton",    "Sterling",     "Sullivan",
    "Taylor",   "Thornton", "Tucker",     "Vance",        "Wade",
    "Walsh",    "Warren",   "Webb",       "Whitaker",     "Winters",
    "Wolfe",    "Young",    "de la Cruz", "van der Berg", "Van Dorn",
    "Kowalski", "Rossi",    "Moreau",     "Lindqvist",    "Nakamura",
    "Okafor",   "Petrov",   "Schneider",  "Castellano",   "Fitzgerald-Hughes"};

const char* const kFirstNames[] = {
    "Anna",       "Arthur",    "Barbara",    "Ben",    "Bette",   "Carl",    "Carol",   "Charles",
    "Claire",     "Dana",      "David",      "Diane",  "Donald",  "Edith",   "Edward",  "Elena",
    "Eva",        "Frank",     "Gene",       "George", "Grace",   "Harold",  "Helen",   "Henry",
    "Ingrid",     "Jack",      "James",      "Jane",   "Jean",    "Joan",    "John",    "Judy",
    "Karen",      "Kate",      "Lauren",     "Lee",    "Lillian", "Louis",   "Lucy",    "Margaret",
    "Maria",      "Mark",      "Martha",     "Mary",   "Max",     "Michael", "Nancy",   "Natalie",
    "Nora",       "Oscar",     "Paul",       "Peter",  "Rachel",  "Ralph",   "Ray",     "Rita",
    "Robert",     "Rosa",      "Ruth",       "Sam",    "Sarah",   "Simone",  "Spencer", "Steve",
    "Susan",      "Thomas",    "Vera",       "Victor", "Walter",  "William", "Yuki",    "Zoe",
    "Mary Ellen", "Billy Joe", "Jean-Pierre"};

const char* const kCommentFirst[] = {"Recorded off TV, EP speed",
                                     "Recorded off cable, SP speed",
                                     "Bought new, still boxed",
                                     "Ex-rental copy",
                                     "Widescreen edition",
                                     "Letterboxed print",
                                     "Pan and scan version",
                                     "Director's cut",
                                     "Subtitled",
                                     "Commercials edited out",
                                     "Taped during a late show",
                                     "Bought at a flea market",
                                     "Copy of a friend's tape",
                                     "Restored version",
                                     "Collector's edition with booklet",
                                     "Premium channel recording"};

const char* const kCommentSecond[] = {"Tracking trouble in the first minutes",
                                      "Picture rolls briefly near the end",
                                      "Last few minutes missing",
                                      "Sound drops out once or twice",
                                      "Very good picture",
                                      "Colors a little faded",
                                      "Some snow on the picture",
                                      "Label handwritten",
                                      "Box damaged, tape fine",
                                      "Needs rewinding before lending",
                                      "Lent out twice",
                                      "Slight hum on the sound track"};

const char* const kCommentThird[] = {"Watched with the family at Christmas",
                                     "Favorite of the collection",
                                     "Replace when a better copy turns up",
                                     "Seen at the cinema on release",
                                     "Signed sleeve",
                                     "One of the first tapes of the collection"};

// Covers the endings that need more than an s: Witness gives Witnesses, City gives Cities, Thief
// gives Thieves. The noun needs at least two letters, because the y case looks at the letter
// before the last.
std::string Plural(std::string noun) {
    char last = noun.back();
    if (last == 's' || last == 'x' || last == 'h') return noun + "es";
    // Only a y after a consonant turns into ies. Valley has an e before its y, falls through and
    // becomes Valleys.
    if (last == 'y' &&
        std::string_view("aeiou").find(noun[noun.size() - 2]) == std::string_view::npos)
        return noun.substr(0, noun.size() - 1) + "ies";
    if (last == 'f') return noun.substr(0, noun.size() - 1) + "ves";
    return noun + "s";
}

// Looks for capital vowels only, which is enough because the nouns are stored capitalized: "An
// Empire", but "A River".
std::string WithArticle(const char* noun) {
    bool vowel = std::string_view("AEIOU").find(noun[0]) != std::string_view::npos;
    return std::string(vowel ? "An " : "A ") + noun;
}

// Builds the title from one of ten patterns, perhaps adds a sequel mark and a subtitle, then
// brings it down to 40 characters and last of all may change its case. The length limit comes
// after the sequel mark because that is added without a check.
std::string MakeTitle(SplitMix64& rng) {
    std::string t;
    int pattern = rng.Below(10);
    switch (pattern) {
    case 0: t = std::string("The ") + Pick(rng, kAdjectives) + " " + Pick(rng, kNouns); break;
    case 1: t = std::string(Pick(rng, kNouns)) + " of the " + Pick(rng, kNouns); break;
    case 2: t = std::string(Pick(rng, kAdjectives)) + " " + Plural(Pick(rng, kNouns)); break;
    case 3: t = std::string(Pick(rng, kFirstNames)) + "'s " + Pick(rng, kNouns); break;
    case 4: t = std::string("Return of the ") + Pick(rng, kNouns); break;
    case 5: t = Pick(rng, kNouns); break;
    case 6: t = WithArticle(Pick(rng, kNouns)) + " in " + Pick(rng, kPlaces); break;
    case 7: t = std::string("The ") + Pick(rng, kNouns) + " from " + Pick(rng, kPlaces); break;
    case 8:
        t = std::string(Pick(rng, kAdjectives)) + " " + Pick(rng, kAdjectives) + " " +
            Pick(rng, kNouns);
        break;
    default: t = std::string("Night of the ") + Pick(rng, kAdjectives) + " " + Pick(rng, kNouns);
    }
    // Pattern 4 is left out since "Return of the ..." already reads as a sequel. The test on the
    // pattern comes first, so such a title does not even make the draw.
    if (pattern != 4 && rng.Percent(8)) t += Pick(rng, kSequels);
    // Now and then a subtitle, so that some titles fill the whole field.
    if (rng.Percent(15)) {
        // The words are drawn before the length is known, so a subtitle that turns out too long
        // has still advanced the generator. "Road" with ": The Last River" comes to 4 + 16 = 20
        // characters and is kept.
        std::string sub = std::string(": The ") + Pick(rng, kAdjectives) + " " + Pick(rng, kNouns);
        if (t.size() + sub.size() <= 40) t += sub;
    }
    // Only a sequel mark can push a title past the limit. "Forgotten Shattered Detective Strikes
    // Back" has 42 characters.
    if (t.size() > 40) {
        // Searching from position 40, not 39, lets a title keep exactly 40 characters when a word
        // ends there. In the 42-character example the last space found is at 37, which leaves
        // "Forgotten Shattered Detective Strikes". Without a usable space the title is cut hard at
        // 40.
        std::size_t cut = t.rfind(' ', 40);
        t.resize(cut == std::string::npos || cut == 0 ? 40 : cut);
    }
    // A few titles typed with the shift lock on, or without capitals.
    if (rng.Percent(3))
        for (char& c : t) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    else if (rng.Percent(1))
        for (char& c : t) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return t;
}

// Gives the LAST,FIRST form with no space after the comma, and in one case of ten a middle
// initial.
std::string MakeName(SplitMix64& rng) {
    std::string name = std::string(Pick(rng, kSurnames)) + "," + Pick(rng, kFirstNames);
    if (rng.Percent(10)) {
        name += ' ';
        name += static_cast<char>('A' + rng.Below(26));
        name += '.';
    }
    // The longest combination, "Fitzgerald-Hughes,Jean-Pierre" with an initial, would be 17 + 1 +
    // 11 + 3 = 32 characters; the cut at 30 takes off the initial. Shorter names pass unchanged.
    return name.substr(0, 30);
}

// A code of the list, or 0 (no value) `none` percent of the time.
char Code(SplitMix64& rng, ListId list, int none) {
    if (rng.Percent(none)) return 0;
    // Codes are handed out from the front of the alphabet, so limiting the position to the list's
    // number of entries yields only codes that the list has.
    return CodeAlphabet[rng.Below(InfoOf(list).entries)];
}

// Fills one record completely. The film's year is drawn early because the color, the sound and the
// entry date depend on it.
void MakeRecord(SplitMix64& rng, CatalogRecord& r) {
    // Must come first: fields skipped below, such as the third actor in 5 percent of the records
    // or missing comments, keep their blank form from here.
    BlankRecord(r);
    StoreLeft(r.title, MakeTitle(rng));
    int year = rng.Between(1920, 2025);
    StoreRight(r.year, std::to_string(year));
    StoreLeft(r.actor1, MakeName(rng));
    StoreLeft(r.actor2, MakeName(rng));
    if (!rng.Percent(5)) StoreLeft(r.actor3, MakeName(rng));
    StoreLeft(r.director, MakeName(rng));
    StoreRight(r.length, std::to_string(rng.Between(60, 240)));

    r.subject = Code(rng, ListId::Subjects, 3);
    r.form = Code(rng, ListId::Forms, 4);
    r.rating = Code(rng, ListId::Ratings, 6);
    r.mpaa = Code(rng, ListId::MpaaCodes, 8);
    // Older films are mostly black and white and silent ones are silent.
    if (year < 1955 && rng.Percent(85))
        r.color = 'B';
    else
        r.color = Code(rng, ListId::ColorTypes, 3);
    // The year is tested before the draw, so a film from 1929 on goes straight to Code. A
    // silent-era film that misses the 80 percent also gets its sound from the general list.
    if (year < 1929 && rng.Percent(80))
        r.sound = 'G';
    else
        r.sound = Code(rng, ListId::SoundTypes, 5);
    // The remaining 30 percent may draw A again or no value at all; about 1.2 percent of the
    // records end up without a format (4 percent of 30).
    r.format = rng.Percent(70) ? 'A' : Code(rng, ListId::Formats, 4);

    // The nesting fills the comment lines from the top without gaps. About 40 percent of the
    // records have a first line, 14 percent also a second and 3.5 percent all three.
    if (rng.Percent(40)) {
        StoreLeft(r.comment1, Pick(rng, kCommentFirst));
        if (rng.Percent(35)) {
            StoreLeft(r.comment2, Pick(rng, kCommentSecond));
            if (rng.Percent(25)) StoreLeft(r.comment3, Pick(rng, kCommentThird));
        }
    }

    // February stays at 28 days, so a drawn date is valid in any year without a leap year test.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A title is never entered before its film came out, nor before 1986. A film of 1950 gets an
    // entry year from 1986 to 2025, one of 2020 from 2020 to 2025, and one of 2025 only 2025
    // itself.
    int entryYear = rng.Between(std::max(year, 1986), 2025);
    int month = rng.Between(1, 12);
    int day = rng.Between(1, kDays[month - 1]);
    char date[40];  // room for any int, though the parts are small
    std::snprintf(date, sizeof date, "%04d%02d%02d", entryYear, month, day);
    // The years have four digits and the month and day are padded to two, so the text is exactly 8
    // characters long, such as 19870305; the terminator is set separately.
    std::memcpy(r.entryDate, date, 8);
    r.entryDate[8] = '\0';
}

// Accepts plain decimal digits only. On failure the value may already have been overwritten, so a
// caller must not go on using its default.
bool ParseNumber(const char* text, unsigned long long& value) {
    // strtoull skips leading blanks and accepts a sign, turning "-1" into a huge number. Demanding
    // a digit first rules that out, and an empty argument as well.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would look like a failure.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    // The end test refuses trailing characters, as in "12x", where parsing stops at the x.
    return errno == 0 && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: genbench <out.dat> [count=32767] [seed=1]\n");
        return 2;
    }
    unsigned long long count = static_cast<unsigned long long>(kMaxRecords);
    unsigned long long seed = 1;
    // ParseNumber has to run first, since the range tests read the count it stores. Zero is
    // refused too, so the code below can rely on at least one record.
    if (argc > 2 && (!ParseNumber(argv[2], count) || count < 1 ||
                     count > static_cast<unsigned long long>(kMaxRecords))) {
        std::fprintf(stderr, "genbench: count must be a number from 1 to %ld\n", kMaxRecords);
        return 2;
    }
    if (argc > 3 && !ParseNumber(argv[3], seed)) {
        std::fprintf(stderr, "genbench: seed must be a non-negative number\n");
        return 2;
    }

    SplitMix64 rng(seed);
    std::vector<CatalogRecord> records(count);
    for (CatalogRecord& r : records) MakeRecord(rng, r);

    // Shelf order: runs of one to six titles share a cassette, and the runs
    // are spread over the whole number range; when there are more runs than
    // numbers, a cassette simply takes the next titles of a later run too.
    std::vector<std::size_t> runStart;
    // The step is drawn anew after each run. With 10 records and steps of 4, 5 and 3 the runs
    // start at 0, 4 and 9.
    for (std::size_t i = 0; i < records.size(); i += static_cast<std::size_t>(rng.Between(1, 6)))
        runStart.push_back(i);
    // An end mark, so that the last run has a limit like the others. In the example above the list
    // becomes 0, 4, 9, 10, and the last run holds one title although its step was 3.
    runStart.push_back(records.size());
    std::size_t runs = runStart.size() - 1;
    // Indexed directly by cassette number, hence the extra element; element 0 stays unused.
    std::vector<int> nextIndex(kMaxCassette + 1, 0);
    for (std::size_t g = 0; g < runs; ++g) {
        // Maps the first run to cassette 1 and the last to 9999, with the others evenly between:
        // three runs get 1, 5000 and 9999. A single run would divide by zero, so its divisor is 1
        // and it gets cassette 1.
        int cassette = 1 + static_cast<int>(g * (kMaxCassette - 1) / (runs > 1 ? runs - 1 : 1));
        for (std::size_t i = runStart[g]; i < runStart[g + 1]; ++i) {
            StoreRight(records[i].cassette, std::to_string(cassette));
            // The counter belongs to the cassette and not to the run. When two runs land on one
            // cassette, the second goes on counting, so no cassette and index pair occurs twice.
            StoreRight(records[i].index, std::to_string(++nextIndex[cassette]));
        }
    }

    // Records with equal keys keep the order in which they were made. An unstable sort could place
    // them differently from one library to another.
    std::stable_sort(
        records.begin(), records.end(),
        [](const CatalogRecord& a, const CatalogRecord& b) { return CompareRecordKeys(a, b) < 0; });
    std::string error;
    // Bad arguments end with status 2 before anything is generated; a failed write ends with 1 and
    // the reason left in error.
    if (!tools::WriteAtomically(argv[1], records, error)) {
        std::fprintf(stderr, "genbench: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
