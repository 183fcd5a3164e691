/*
 * Keeps a catalog's pending edits in a journal file and reads them back after a sudden end. Edits
 * go through Edit, which appends to the open file, writes the journal anew when none is open, or
 * removes it when nothing is pending. Reading runs from ReadJournal through ParseJournal to
 * Replay, which must unpack exactly what the Record calls packed. Both directions share the sizes
 * and byte helpers at the top, so a change of layout has to be made on both.
 */
#include "transactions/journal.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "storage/replacefile.h"
#include "transactions/update.h"

namespace {

// With a payload of 20 bytes an entry takes 13 + 20 + 4 = 37 bytes; the last 4 are the checksum,
// which kHead leaves out.
constexpr std::size_t kHead = 1 + 4 + 8;  // kind, length, time
// 33 bytes: the present flag, then size, modified, device and inode, in the order IdentityBytes
// and IdentityOf share.
constexpr std::size_t kIdentity = 1 + 8 + 8 + 8 + 8;
constexpr std::size_t kNode = 1 + sizeof(CatalogRecord);
// Far more than a catalog may hold: a journal claiming more is damaged.
constexpr int kMaxNodes = 4 * 32767;

std::uint32_t Crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Lowest byte first, whatever the machine's own order: 258 in 4 bytes becomes 2, 1, 0, 0. Bits
// beyond the given bytes are dropped.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Checks no bounds, so at + bytes must lie within the input. The cast to unsigned char keeps a
// byte such as 0x80 from being sign-extended over the higher ones.
std::uint64_t GetLe(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

std::string IdentityBytes(const FileIdentity& id) {
    std::string out(1, id.present ? '\1' : '\0');
    PutLe(out, static_cast<std::uint64_t>(id.size), 8);
    PutLe(out, static_cast<std::uint64_t>(id.modified), 8);
    PutLe(out, id.device, 8);
    PutLe(out, id.inode, 8);
    return out;
}

// Reads the first 33 bytes and ignores the rest, which lets a 'U' payload carry a file name behind
// its identity.
FileIdentity IdentityOf(std::string_view in) {
    FileIdentity id;
    id.present = in[0] != 0;
    id.size = static_cast<std::int64_t>(GetLe(in, 1, 8));
    id.modified = static_cast<std::int64_t>(GetLe(in, 9, 8));
    id.device = GetLe(in, 17, 8);
    id.inode = GetLe(in, 25, 8);
    return id;
}

// A view into the record, valid while the record lives. It is the raw image of the struct, so a
// change to the layout of CatalogRecord changes the journal's format too.
std::string_view RecordBytes(const CatalogRecord& r) {
    return {reinterpret_cast<const char*>(&r), sizeof r};
}

// Copies instead of casting the pointer, as a record may start at an unaligned address within a
// payload. The input may be longer than a record but not shorter.
CatalogRecord RecordOf(std::string_view in) {
    CatalogRecord r;
    std::memcpy(&r, in.data(), sizeof r);
    return r;
}

std::string ListBytes(const TransactionNode* list) {
    std::string out;
    for (; list; list = list->next) {
        out += list->code;
        out += RecordBytes(list->record);
    }
    return out;
}

// Frees what a replay built unless it is handed over.
struct ListHolder {
    TransactionNode* head = nullptr;
    ~ListHolder() { FreeTransactions(head); }
    TransactionNode* Release() {
        TransactionNode* h = head;
        head = nullptr;
        return h;
    }
};

// Applies one entry of edits; false when its payload cannot be one.
bool Replay(char kind, std::string_view p, ListHolder& list, std::string& target) {
    switch (kind) {
    case 'I': {
        if (p.empty() || p.size() % kNode != 0) return false;
        // Checks every code before the first insertion, so an entry refused here leaves the list
        // as it was.
        for (std::size_t at = 0; at < p.size(); at += kNode)
            if (p[at] != 'A' && p[at] != 'D') return false;
        if (CountTransactions(list.head) + static_cast<long>(p.size() / kNode) > kMaxNodes)
            return false;
        for (std::size_t at = 0; at < p.size(); at += kNode) {
            auto node = std::make_unique<TransactionNode>();
            node->code = p[at];
            node->record = RecordOf(p.substr(at + 1));
            // Inserting in the order of the entries reproduces the positions the nodes had, on
            // which the indexes of later 'W' entries rely.
            list.head = InsertTransaction(list.head, node.release());
        }
        return true;
    }
    case 'B': {
        const std::size_t n = p.size() / sizeof(CatalogRecord);
        if (n == 0 || p.size() % sizeof(CatalogRecord) != 0) return false;
        if (CountTransactions(list.head) + static_cast<long>(n) > kMaxNodes) return false;
        std::vector<TransactionNode*> nodes;
        // Room made beforehand keeps push_back from throwing after release, when the node would
        // belong to nobody.
        nodes.reserve(n);
        try {
            for (std::size_t i = 0; i < n; ++i) {
                auto node = std::make_unique<TransactionNode>();
                node->code = 'A';
                node->record = RecordOf(p.substr(i * sizeof(CatalogRecord)));
                nodes.push_back(node.release());
            }
        } catch (...) {
            for (TransactionNode* node : nodes) delete node;
            throw;
        }
        list.head = AddTransactions(list.head, std::move(nodes));
        return true;
    }
    case 'W': {
        if (p.size() % 4 != 0) return false;
        // Indexes count positions before anything is withdrawn, so all are marked first and
        // removed together. From four nodes, 0 and 2 leave the second and the fourth; removing one
        // at a time would shift the rest. A repeated index has no further effect.
        const int count = CountTransactions(list.head);
        std::vector<bool> marked(static_cast<std::size_t>(count));
        for (std::size_t at = 0; at < p.size(); at += 4) {
            std::uint64_t i = GetLe(p, at, 4);
            if (i >= static_cast<std::uint64_t>(count)) return false;
            marked[i] = true;
        }
        int i = 0;
        for (TransactionNode* n = list.head; n; n = n->next, ++i)
            if (marked[static_cast<std::size_t>(i)]) n->code = 0;
        list.head = RemoveMarkedTransactions(list.head);
        return true;
    }
    case 'L': {
        if (p.size() % kNode != 0 || p.size() / kNode > kMaxNodes) return false;
        for (std::size_t at = 0; at < p.size(); at += kNode)
            if (p[at] != 'A' && p[at] != 'D') return false;
        FreeTransactions(list.head);
        // Links each node at the end instead of calling InsertTransaction, since the payload
        // already has the final order. Nodes hang from head at once, so the holder frees them if a
        // later allocation fails.
        TransactionNode** link = &list.head;
        for (std::size_t at = 0; at < p.size(); at += kNode) {
            auto node = std::make_unique<TransactionNode>();
            node->code = p[at];
            node->record = RecordOf(p.substr(at + 1));
            *link = node.release();
            link = &(*link)->next;
        }
        return true;
    }
    case 'S': target.assign(p); return true;
    default: return false;
    }
}

}  // namespace

std::string JournalFileName(const std::string& catalog) {
    return catalog.empty() ? std::string() : WithExtension(catalog, ".jnl");
}

std::string JournalEntry(char kind, std::string_view payload, std::int64_t time) {
    std::string out(1, kind);
    PutLe(out, payload.size(), 4);
    PutLe(out, static_cast<std::uint64_t>(time), 8);
    out += payload;
    PutLe(out, Crc32(out), 4);
    return out;
}

bool ParseJournal(std::string_view bytes, JournalContents& contents) {
    // Overwrites contents without freeing a list it may hold; the caller has to free that first.
    contents = JournalContents{};
    // A journal whose first write a power cut undid holds a part of the
    // magic, or nothing.
    if (bytes.size() < kJournalMagic.size()) {
        if (kJournalMagic.substr(0, bytes.size()) != bytes) return false;
        contents.torn = !bytes.empty();
        return true;
    }
    if (bytes.substr(0, kJournalMagic.size()) != kJournalMagic) return false;
    ListHolder list;
    std::size_t at = kJournalMagic.size();
    bool headed = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < kHead + 4) break;
        const char kind = bytes[at];
        const std::uint64_t length = GetLe(bytes, at + 1, 4);
        // The test above keeps this subtraction from wrapping, so an overlong length ends the loop
        // instead of reading past the bytes.
        if (bytes.size() - at - kHead - 4 < length) break;
        const std::string_view entry = bytes.substr(at, kHead + length);
        if (GetLe(bytes, at + kHead + length, 4) != Crc32(entry)) break;
        const auto time = static_cast<std::int64_t>(GetLe(entry, 5, 8));
        const std::string_view payload = entry.substr(kHead);
        if (!headed) {
            // A first entry with a good checksum but the wrong kind or size is no damaged tail, so
            // the whole file is refused.
            if (kind != 'H' || payload.size() != kIdentity) return false;
            contents.catalog = IdentityOf(payload);
            headed = true;
        } else if (kind == 'U') {
            if (payload.size() <= kIdentity) break;
            contents.placed = IdentityOf(payload);
            contents.placedFile.assign(payload.substr(kIdentity));
        } else {
            if (!Replay(kind, payload, list, contents.saveAsTarget)) break;
            // Edits after an update that did not complete are pending again.
            contents.placedFile.clear();
            if (contents.edits++ == 0) contents.firstTime = time;
            contents.lastTime = time;
        }
        // Reached only by an accepted entry. A break above leaves at on the entry it stopped at,
        // which is how torn is found below.
        at += kHead + length + 4;
    }
    contents.torn = at < bytes.size();
    // Without its first entry it holds no edit: the first is written with it.
    contents.list = list.Release();
    return true;
}

JournalState ReadJournal(FileSystem& fs, const std::string& catalog, JournalContents& contents) {
    contents = JournalContents{};
    const std::string path = JournalFileName(catalog);
    if (path.empty() || !fs.Exists(path)) return JournalState::None;
    std::string bytes;
    if (ReadWholeFile(fs, path, bytes) != 0) return JournalState::Unreadable;
    if (!ParseJournal(bytes, contents)) return JournalState::Unreadable;
    // Tested before the catalog's identity, because an update that took the catalog's own name has
    // changed that identity and the journal would look Replaced.
    if (!contents.placedFile.empty() && IdentifyFile(fs, contents.placedFile) == contents.placed)
        return JournalState::Applied;
    return IdentifyFile(fs, catalog) == contents.catalog ? JournalState::Matches
                                                         : JournalState::Replaced;
}

PendingJournal::~PendingJournal() {
    // Left as it is, for the next start to offer.
    if (fd_ >= 0) ProgramFileSystem().Close(fd_);
}

// Creates nothing on the disk: fd_ stays -1 until the first edit, which then writes the file
// through Rewrite.
void PendingJournal::Attach(FileSystem& fs, const std::string& catalog) {
    Close(fs);
    catalog_ = catalog;
    path_ = JournalFileName(catalog);
}

// Leaves path_ set, so a later edit finds no open descriptor and writes the journal anew. placed_
// goes too, as it speaks of the file just closed.
void PendingJournal::Close(FileSystem& fs) {
    if (fd_ >= 0) fs.Close(fd_);
    fd_ = -1;
    placed_ = false;
}

int PendingJournal::Rewrite(FileSystem& fs, const TransactionNode* list, const std::string& target,
                            std::int64_t since) {
    if (path_.empty()) return 0;
    // Nothing pending needs no journal.
    if (!list && target.empty()) return Remove(fs);
    Close(fs);
    std::string bytes(kJournalMagic);
    bytes += JournalEntry('H', IdentityBytes(IdentifyFile(fs, catalog_)), since);
    if (list) bytes += JournalEntry('L', ListBytes(list), since);
    if (!target.empty()) bytes += JournalEntry('S', target, since);
    // Made whole beside it and renamed over it, so that a journal left
    // behind is never lost to a half-written new one.
    const std::string work = path_ + ".new";
    int fd = -1;
    if (int e = CreateWorkFile(fs, work, fd)) return e;
    // Each step runs only if the one before succeeded. The bytes are flushed before the rename, so
    // the journal's name cannot come to stand for unwritten content, and the folder after it, to
    // make the rename itself last.
    int e = fs.Write(fd, bytes.data(), bytes.size());
    if (!e) e = fs.Sync(fd);
    if (!e) e = fs.Rename(work, path_);
    if (!e) e = fs.SyncFolder(path_);
    if (e) {
        fs.Close(fd);
        fs.Remove(work);
        return e;
    }
    // The descriptor follows the file through the rename, so later appends land in the journal.
    fd_ = fd;
    return 0;
}

int PendingJournal::Append(FileSystem& fs, char kind, std::string_view payload, std::int64_t now) {
    if (path_.empty()) return 0;
    if (fd_ < 0) return EBADF;
    // Cleared before the write, since a new entry ends the placing's claim to be the last;
    // RecordPlacing sets it again after its own entry.
    placed_ = false;
    const std::string entry = JournalEntry(kind, payload, now);
    int e = fs.Write(fd_, entry.data(), entry.size());
    if (!e) e = fs.Sync(fd_);
    // A journal that may hold part of an entry takes no more: the next
    // edit writes it anew.
    if (e) Close(fs);
    return e;
}

// The payload is used only for an append. Withdrawing the last pending node, with no target set,
// removes the file instead of adding a 'W'.
int PendingJournal::Edit(FileSystem& fs, char kind, std::string_view payload,
                         const TransactionNode* after, const std::string& target,
                         std::int64_t now) {
    if (path_.empty()) return 0;
    // Nothing pending any more (all withdrawn) needs no journal.
    if (!after && target.empty()) return Remove(fs);
    // A journal not yet begun, or one whose last write failed, is written
    // anew from the list, which holds the edit already.
    if (fd_ < 0) return Rewrite(fs, after, target, now);
    return Append(fs, kind, payload, now);
}

// One entry has one checksum, so a change torn by a power cut loses both its halves and not just
// one.
int PendingJournal::RecordInserts(FileSystem& fs, const std::vector<Node>& nodes,
                                  const TransactionNode* after, const std::string& target,
                                  std::int64_t now) {
    if (nodes.empty()) return 0;
    std::string payload;
    for (const Node& n : nodes) {
        payload += n.code;
        payload += RecordBytes(*n.record);
    }
    return Edit(fs, 'I', payload, after, target, now);
}

// Carries no code bytes, unlike RecordInserts, because Replay gives every record of a 'B' the code
// 'A'.
int PendingJournal::RecordAdditions(FileSystem& fs,
                                    const std::vector<const CatalogRecord*>& records,
                                    const TransactionNode* after, const std::string& target,
                                    std::int64_t now) {
    if (records.empty()) return 0;
    std::string payload;
    payload.reserve(records.size() * sizeof(CatalogRecord));
    for (const CatalogRecord* r : records) payload += RecordBytes(*r);
    return Edit(fs, 'B', payload, after, target, now);
}

int PendingJournal::RecordWithdrawals(FileSystem& fs, const std::vector<int>& indexes,
                                      const TransactionNode* after, const std::string& target,
                                      std::int64_t now) {
    if (indexes.empty()) return 0;
    std::string payload;
    for (int i : indexes) PutLe(payload, static_cast<std::uint32_t>(i), 4);
    return Edit(fs, 'W', payload, after, target, now);
}

int PendingJournal::RecordList(FileSystem& fs, const TransactionNode* after,
                               const std::string& target, std::int64_t now) {
    return Edit(fs, 'L', ListBytes(after), after, target, now);
}

// The target is both payload and state. Cleared while edits are pending, it adds an empty 'S' that
// clears it on replay; cleared with none, the journal is removed.
int PendingJournal::RecordSaveAs(FileSystem& fs, const TransactionNode* after,
                                 const std::string& target, std::int64_t now) {
    return Edit(fs, 'S', target, after, target, now);
}

int PendingJournal::RecordPlacing(FileSystem& fs, const std::string& work,
                                  const std::string& placed, const TransactionNode* after,
                                  const std::string& target, std::int64_t now) {
    if (path_.empty()) return 0;
    if (fd_ < 0)
        if (int e = Rewrite(fs, after, target, now)) return e;
    // The identity is taken from the work file before its rename. Once the rename is done, the
    // file named placed should match it, and ReadJournal answers Applied.
    int e = Append(fs, 'U', IdentityBytes(IdentifyFile(fs, work)) + placed, now);
    placed_ = e == 0;
    return e;
}

int PendingJournal::RemoveApplied(FileSystem& fs) {
    // placed_ has to be read before Close resets it.
    if (path_.empty() || !placed_) return Remove(fs);
    Close(fs);
    int e = fs.Remove(path_);
    return e == ENOENT ? 0 : e;
}

// A missing file counts as removed and needs no flush. Otherwise the folder is flushed, as a power
// cut could bring back a journal whose edits are already settled.
int PendingJournal::Remove(FileSystem& fs) {
    if (path_.empty()) return 0;
    Close(fs);
    int e = fs.Remove(path_);
    if (e == ENOENT) return 0;
    if (!e) e = fs.SyncFolder(path_);
    return e;
}
