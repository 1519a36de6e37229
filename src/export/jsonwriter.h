#pragma once
// A small streaming JSON writer for the sheet exports: objects, arrays,
// strings, numbers, booleans and null, appended to a string as they come,
// with no document held in memory.  Numbers are written in the shortest
// fixed-point form that reads back to the same double; a NaN or an infinity, which JSON cannot
// hold, is written as null.  Text is taken as UTF-8; a byte that is not part
// of a valid UTF-8 sequence is written as U+FFFD.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kladomer::sheetexport {

/// Appends the shortest decimal text without exponent that reads back to
/// `value` (full stop, no grouping), e.g. "743210.5", "700000", "0.00000001".
/// Not for NaN or infinities.
void AppendShortest(std::string& out, double value);

/// Appends `value` rounded to `decimals` places in fixed notation, without
/// trailing zeros ("14.4214", "50", never "-0").  Not for NaN or infinities.
void AppendFixed(std::string& out, double value, int decimals);

/// Appends `text` as a JSON string, quoted and escaped as JsonWriter::String
/// writes it.
void AppendJsonString(std::string& out, std::string_view text);

/// Appends a whole number as JSON writes it.
void AppendInteger(std::string& out, long long value);

/// Appends "[x,y]", each as AppendFixed writes it.
void AppendPosition(std::string& out, double x, double y, int decimals);

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The name of the next member of the open object.
    void Key(std::string_view name);

    void String(std::string_view text);
    void Number(double value);
    void Integer(long long value);
    void Bool(bool value);
    void Null();
    /// A value written as it stands, already JSON.
    void Raw(std::string_view json);
    /// Where further members of the open object go, for members appended
    /// as text ("name":value, joined by commas) in place of Key and a
    /// value: the comma before them is written, and the object counts as
    /// having members.
    std::string& MemberText();

private:
    void BeforeValue();
    void Open();
    void Close();
    std::string& out_;
    // Whether each open object or array has a member yet: a bit a level for
    // the first 64 (a writer is made for every feature, and keeps to a few),
    // the deeper ones in `deeper_`.
    std::uint64_t hasMember_ = 0;
    std::size_t depth_ = 0;
    std::vector<bool> deeper_;
    bool afterKey_ = false;
};

} // namespace kladomer::sheetexport
