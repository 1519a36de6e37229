#pragma once
// The sheets of a --unique file while the runs come: each sheet once, with
// the input lines whose points fell in it.  What stays in memory is small
// and fixed a sheet: its key (series, scale, designation) packed in
// blocks, and its lines as runs of consecutive numbers.  The records
// themselves wait in a scratch file beside the target until the end.
// GDAL's headers stay in the implementation.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/records.h"

namespace kladomer::gis::detail {

class UniqueSheets {
public:
    /// `scratchPath`: the GDAL name of the scratch file (PartPath of a name
    /// beside the target), made at the first sheet and removed with this.
    explicit UniqueSheets(std::string scratchPath);
    ~UniqueSheets();
    UniqueSheets(const UniqueSheets&) = delete;
    UniqueSheets& operator=(const UniqueSheets&) = delete;

    /// Notes that the point of `line` fell in `sheet`.  False when the
    /// scratch file could not be written (the reason in errno).
    bool Add(const SheetRecord& sheet, long line);

    /// Hands every sheet, in the order it first came, with its lines
    /// ("1-3,7") and their number to `write`, until it returns false.
    /// False when the scratch file could not be read back (errno).
    bool ForEach(const std::function<bool(const SheetRecord& sheet, const std::string& lines, long count)>& write);

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t key = 0;        ///< where its key starts in the blocks
        std::uint32_t keyLength = 0;
        std::uint32_t firstRun = 0, lastRun = 0; ///< its runs of lines, chained
    };
    struct Run {
        long first = 0, last = 0;
        std::uint32_t next = 0; ///< the next run of the sheet, +1; 0 for none
    };

    std::string_view KeyOf(const Entry& entry) const;
    std::uint64_t StoreKey(std::string_view key);
    void Grow();
    bool Spill(const SheetRecord& sheet);

    std::string scratchPath_;
    void* scratch_ = nullptr; ///< the scratch file (VSILFILE)
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::deque<Entry> entries_;
    std::deque<Run> runs_;
    std::vector<std::uint32_t> table_; ///< open addressing: entry + 1, 0 empty
    std::string buffer_;
};

} // namespace kladomer::gis::detail
