// A designation is told apart by its shape: four digits are the
// nomenclature, two numbers joined by a dash TL or ML, two Roman numerals
// ZTL, a letter, a dash and digits the IMW family, and a name followed by a
// blank and column-row a large-scale map.

#include "series/sheetname.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "input/readinput.h"
#include "input/typedtext.h"
#include "series/imw/imwsheets.h"
#include "series/sjtsk/planesheets.h"
#include "series/sjtsk/sections.h"

namespace kladomer {
namespace {

// Blanks trimmed and collapsed; em and en dashes as '-'.
std::string Normalise(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        if (text.substr(i, 3) == "—" || text.substr(i, 3) == "–") {
            out += '-';
            i += 2;
            continue;
        }
        out += c;
    }
    return out;
}

// The ZTL, TL and ML sheets the report section gives for some point of
// the accepted window (10 km <= Y <= 950 km, 900 km <= X <= 1 400 km): a
// cell's record as the section writes it for the cell's middle, or for the
// nearest point of the window when the middle lies beyond it.  Only the
// cells along the window's edges can miss: a sheet that only touches the
// window at its lower edge is never given, one beyond its upper edge is
// (a whole metre goes with the sheet on its higher side), and a ZTL sheet
// without a Roman numeral is no sheet.
class SectionRecords final : public ResultsReport {
public:
    void AppendLine(std::string_view, ReportColour) override {}
    void Clear() override {}
    void AppendSheetRecord(const SheetRecord& sheet) override { sheets.push_back(sheet); }
    std::vector<SheetRecord> sheets;
};

class NoFeedback final : public InputFeedback {
public:
    void RangeMessage(std::string_view) override {}
};

bool SectionGives(int scale, std::int64_t row, std::int64_t column)
{
    const planesheets::PlaneScale* grid = planesheets::FindScale(SheetSeries::Sjtsk, scale);
    if (!grid)
        return false;
    const PlaneFrame frame = planesheets::Frame(SheetSeries::Sjtsk, *grid, row, column);
    // Far outside the window the nearest point of the window is in another
    // cell anyway.
    const double y = std::clamp((frame.yMin + frame.yMax) / 2, 10000.0, 950000.0);
    const double x = std::clamp((frame.xMin + frame.xMax) / 2, 900000.0, 1400000.0);
    const auto text = [](double v) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    };
    // The point as typed, through the same input step as a typed point.
    InputPanel panel;
    panel.mode = InputMode::Sjtsk;
    panel.yText = text(y);
    panel.xText = text(x);
    const RegionalSeparators separators{".", ""};
    SectionRecords records;
    NoFeedback feedback;
    const InputReading reading = ReadInputPoint(panel, records, feedback, separators);
    if (!reading.point || !reading.point->insideTerritory)
        return false;
    records.sheets.clear();
    AppendSjtskSheetsSection(*reading.point, records, separators);
    for (const SheetRecord& sheet : records.sheets) {
        if (sheet.scale != scale || sheet.placeholder() || !sheet.planeFrame)
            continue;
        const PlaneFrame& given = *sheet.planeFrame;
        return std::fabs(given.yMin - frame.yMin) < 0.001 && std::fabs(given.xMin - frame.xMin) < 0.001;
    }
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

SheetNameReading ReadSheetName(std::string_view typed)
{
    SheetNameReading reading;
    const std::string text = Normalise(typed);
    const auto fail = [&](std::string why) {
        reading.sheets.clear();
        // The parts quoted in `why` come from the typed text too.
        reading.error = "'" + QuoteTypedText(typed) + "' neoznačuje žádný list: " + QuoteTypedText(why);
        return reading;
    };
    if (text.empty())
        return fail("text je prázdný");

    const auto plane = [&](const planesheets::Reading& r) {
        if (!r.error.empty())
            return fail(r.error);
        // ZTL, TL and ML: only the sheets the series has, those its report
        // section gives for a point of the window.
        if (r.series == SheetSeries::Sjtsk)
            for (const auto& [row, column] : r.cells)
                if (!SectionGives(r.scale, row, column))
                    return fail("list leží mimo území (Y 10 až 950 km, X 900 až 1 400 km)");
        for (const auto& [row, column] : r.cells)
            reading.sheets.push_back({.series = r.series, .scale = r.scale, .row = row, .column = column});
        return reading;
    };

    bool digitsOnly = true, lettersDash = true;
    for (const char c : text) {
        digitsOnly = digitsOnly && IsDigit(c);
        lettersDash = lettersDash && (IsLetter(c) || c == '-');
    }
    if (digitsOnly)
        return plane(planesheets::ReadNomenclature(text));
    // An IMW designation names the sheet north of the equator, where Czech
    // users work; the hemisphere may follow it after a blank, as the report
    // writes it after a latitude: "S" (sever) north, "J" (jih) south.
    std::string imw = text;
    bool south = false;
    if (imw.size() > 2 && imw[imw.size() - 2] == ' '
        && (imw.back() == 'S' || imw.back() == 's' || imw.back() == 'J' || imw.back() == 'j')) {
        south = imw.back() == 'J' || imw.back() == 'j';
        imw.resize(imw.size() - 2);
    }
    const bool imwShape = imw.size() >= 2 && IsLetter(imw[0]) && imw[1] == '-'
                          && imw.find(' ') == std::string::npos;
    if (imwShape && (imw.size() == 2 || IsDigit(imw[2]) || imw != text || !lettersDash)) {
        const imwsheets::Reading r = imwsheets::Read(imw);
        if (!r.error.empty())
            return fail(r.error);
        // The reader gives the north row first, then the south one.
        reading.sheets.push_back({.series = SheetSeries::Imw,
                                  .scale = ImwScales[static_cast<std::size_t>(r.index)].denominator,
                                  .row = r.rows[south ? 1 : 0],
                                  .column = r.column});
        return reading;
    }
    if (text.find(' ') != std::string::npos)
        return plane(planesheets::ReadLargeScale(text));
    if (IsDigit(text[0]))
        return plane(planesheets::ReadSjtskDesignation(text));
    if (lettersDash)
        return plane(planesheets::ReadSjtskDesignation(text));
    return fail("neodpovídá označení listu žádné řady (např. M-33-65-D-b-3, Praha 7-1/41, "
                "DCCL-ML, 743,75-1044,00, 1425)");
}

} // namespace kladomer
