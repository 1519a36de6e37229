/*
 * Gathers distinct sheets and the input lines that hit them, keeping keys and line runs in memory
 * and full records on disk. Add finds a key through an open-addressed hash table; a new key sends
 * its record to the scratch file before an entry is made, while a known one only extends its runs.
 * ForEach rewinds that file and reads it in step with entries_, so the nth record must belong to
 * the nth entry. Adding comes before ForEach, since both move the one file position and share
 * buffer_.
 */
#include "gis/uniquesheets.h"

#include <cerrno>
#include <cstring>

#include <cpl_vsi.h>

namespace kladomer::gis::detail {
namespace {

// A key lies whole within one block, so this is also the longest key Add accepts.
constexpr std::size_t BlockBytes = 1 << 20;

// The key of a sheet: what tells two sheets apart in a --unique file (its
// series, scale and designation).
void AppendKey(const SheetRecord& sheet, std::string& key)
{
    // The series byte and the fixed-width scale come first, so the designation can follow without
    // a separator. The pulkovo flag and the frames are left out: records differing only there
    // count as one sheet, and the first is kept.
    key.clear();
    key += static_cast<char>(sheet.series);
    key.append(reinterpret_cast<const char*>(&sheet.scale), sizeof sheet.scale);
    key += sheet.designation;
}

template <typename T>
void Put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool Take(std::string_view& in, T& value)
{
    if (in.size() < sizeof value)
        return false;
    // Copied rather than cast, because a value may start at an unaligned byte of the record.
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

// A record as the scratch file holds it, behind its length.
void Serialize(const SheetRecord& sheet, std::string& out)
{
    // Room for the length, filled in at the end once the size is known. It doesn't count its own
    // four bytes: "M-33" without frames gives 12 plus the size of the scale.
    out.assign(sizeof(std::uint32_t), '\0');
    Put(out, static_cast<std::uint8_t>(sheet.series));
    Put(out, sheet.scale);
    Put(out, static_cast<std::uint8_t>(sheet.pulkovo));
    Put(out, static_cast<std::uint32_t>(sheet.designation.size()));
    out += sheet.designation;
    Put(out, static_cast<std::uint8_t>(sheet.geographicFrame.has_value()));
    if (const auto& f = sheet.geographicFrame)
        Put(out, f->south), Put(out, f->north), Put(out, f->west), Put(out, f->east);
    Put(out, static_cast<std::uint8_t>(sheet.planeFrame.has_value()));
    if (const auto& f = sheet.planeFrame)
        Put(out, f->yMin), Put(out, f->yMax), Put(out, f->xMin), Put(out, f->xMax);
    const auto length = static_cast<std::uint32_t>(out.size() - sizeof(std::uint32_t));
    std::memcpy(out.data(), &length, sizeof length);
}

bool Deserialize(std::string_view in, SheetRecord& sheet)
{
    std::uint8_t series = 0, pulkovo = 0, geographic = 0, plane = 0;
    std::uint32_t length = 0;
    // The fields must be taken in the order Serialize puts them.
    if (!Take(in, series) || !Take(in, sheet.scale) || !Take(in, pulkovo) || !Take(in, length) || in.size() < length)
        return false;
    sheet.series = static_cast<SheetSeries>(series);
    sheet.pulkovo = pulkovo != 0;
    sheet.designation.assign(in.substr(0, length));
    in.remove_prefix(length);
    // ForEach reuses one record, so frames of the sheet before must not linger.
    sheet.geographicFrame.reset();
    sheet.planeFrame.reset();
    if (!Take(in, geographic))
        return false;
    if (geographic) {
        GeographicFrame f;
        if (!Take(in, f.south) || !Take(in, f.north) || !Take(in, f.west) || !Take(in, f.east))
            return false;
        sheet.geographicFrame = f;
    }
    if (!Take(in, plane))
        return false;
    if (plane) {
        PlaneFrame f;
        if (!Take(in, f.yMin) || !Take(in, f.yMax) || !Take(in, f.xMin) || !Take(in, f.xMax))
            return false;
        sheet.planeFrame = f;
    }
    return in.empty();
}

std::size_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

} // namespace

UniqueSheets::UniqueSheets(std::string scratchPath) : scratchPath_(std::move(scratchPath)) {}

UniqueSheets::~UniqueSheets()
{
    if (scratch_) {
        VSIFCloseL(static_cast<VSILFILE*>(scratch_));
        VSIUnlink(scratchPath_.c_str());
    }
}

std::string_view UniqueSheets::KeyOf(const Entry& entry) const
{
    // Offsets run on across blocks: 1048586 is byte 10 of block 1.
    return {blocks_[entry.key / BlockBytes].get() + entry.key % BlockBytes, entry.keyLength};
}

std::uint64_t UniqueSheets::StoreKey(std::string_view key)
{
    // A key that doesn't fit leaves the block's tail unused: with 1048500 bytes taken, a key of
    // 100 goes to offset 1048576.
    if (blocks_.empty() || blockUsed_ + key.size() > BlockBytes) {
        blocks_.push_back(std::make_unique<char[]>(BlockBytes));
        blockUsed_ = 0;
    }
    const std::uint64_t at = (blocks_.size() - 1) * BlockBytes + blockUsed_;
    std::memcpy(blocks_.back().get() + blockUsed_, key.data(), key.size());
    blockUsed_ += key.size();
    return at;
}

// Twice the slots, every entry placed again: at most half of them taken.
void UniqueSheets::Grow()
{
    // Sizes stay powers of two from 1024 up, which masking the hash relies on.
    std::vector<std::uint32_t> table(std::max<std::size_t>(1024, table_.size() * 2), 0);
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::size_t slot = HashOf(KeyOf(entries_[i])) & mask;
        // The entries are all distinct, so the first free slot will do without comparing keys.
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = static_cast<std::uint32_t>(i + 1);
    }
    table_.swap(table);
}

bool UniqueSheets::Spill(const SheetRecord& sheet)
{
    if (!scratch_) {
        scratch_ = VSIFOpenL(scratchPath_.c_str(), "w+b");
        if (!scratch_)
            return false;
    }
    Serialize(sheet, buffer_);
    // Cleared so that an older error isn't taken for the reason of this write.
    errno = 0;
    if (VSIFWriteL(buffer_.data(), 1, buffer_.size(), static_cast<VSILFILE*>(scratch_)) != buffer_.size()) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    return true;
}

bool UniqueSheets::Add(const SheetRecord& sheet, long line)
{
    std::string key;
    AppendKey(sheet, key);
    if (key.size() > BlockBytes || entries_.size() >= 0xFFFFFFFEu) {
        errno = EOVERFLOW;
        return false;
    }
    // Must come before the slot is sought, as growing moves the slots. The 513th sheet takes 1024
    // slots to 2048; the free ones end every probe.
    if ((entries_.size() + 1) * 2 > table_.size())
        Grow();
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = HashOf(key) & mask;
    while (table_[slot] != 0 && KeyOf(entries_[table_[slot] - 1]) != key)
        slot = (slot + 1) & mask;
    if (table_[slot] == 0) {
        // Written first, so that a failure leaves no entry, key or run behind.
        if (!Spill(sheet))
            return false;
        Entry entry;
        entry.key = StoreKey(key);
        entry.keyLength = static_cast<std::uint32_t>(key.size());
        runs_.push_back({line, line, 0});
        entry.firstRun = entry.lastRun = static_cast<std::uint32_t>(runs_.size() - 1);
        entries_.push_back(entry);
        table_[slot] = static_cast<std::uint32_t>(entries_.size());
        return true;
    }
    Entry& entry = entries_[table_[slot] - 1];
    // This reference outlives the push_back below because a deque doesn't move its elements when
    // it grows at the end.
    Run& last = runs_[entry.lastRun];
    if (line >= last.first && line <= last.last)
        return true; // the point of this line is noted already
    if (line == last.last + 1) {
        last.last = line;
        return true;
    }
    runs_.push_back({line, line, 0});
    // The new size is the new run's index plus one, the form in which next is kept.
    last.next = static_cast<std::uint32_t>(runs_.size());
    entry.lastRun = static_cast<std::uint32_t>(runs_.size() - 1);
    return true;
}

bool UniqueSheets::ForEach(const std::function<bool(const SheetRecord&, const std::string&, long)>& write)
{
    // Without a sheet the scratch file was never opened, which is no failure.
    if (entries_.empty())
        return true;
    auto* file = static_cast<VSILFILE*>(scratch_);
    if (!file || VSIFSeekL(file, 0, SEEK_SET) != 0)
        return false;
    SheetRecord sheet;
    std::string lines;
    for (const Entry& entry : entries_) {
        std::uint32_t length = 0;
        errno = 0;
        if (VSIFReadL(&length, sizeof length, 1, file) != 1)
            return errno = errno ? errno : EIO, false;
        buffer_.resize(length);
        if (VSIFReadL(buffer_.data(), 1, length, file) != length || !Deserialize(buffer_, sheet))
            return errno = errno ? errno : EIO, false;
        lines.clear();
        long count = 0;
        for (std::uint32_t at = entry.firstRun + 1; at != 0;) {
            const Run& run = runs_[at - 1];
            if (!lines.empty())
                lines += ',';
            lines += std::to_string(run.first);
            if (run.last > run.first)
                lines += '-' + std::to_string(run.last);
            // Both ends count: 1-3 and 7-10 give 3 + 4 = 7.
            count += run.last - run.first + 1;
            at = run.next;
        }
        // Stopping early at the caller's wish is still success.
        if (!write(sheet, lines, count))
            return true;
    }
    return true;
}

} // namespace kladomer::gis::detail
