#include "cli/sheetcommands.h"

#include "cli/sheetpieces.h"
#include "export/sheetexport.h"

namespace kladomer::cli {

bool RunSheetCommand(const Request& request, long number, const std::string& prefix,
                     const Environment& environment, const sheetexport::SheetWriter& writer,
                     const std::function<bool(std::string_view)>& write, std::string& err)
{
    std::string error, notice;
    // The formats that carry WGS 84 positions fail, as a point's run does,
    // when PROJ cannot give them, rather than write sheets without them.
    if (writer.NeedsWgs84())
        error = sheetexport::Wgs84Unavailable();
    if (error.empty()) {
        PieceWriter out(writer, number, request.input, write, environment.separators);
        const bool ok = request.command == Command::Sheet
                            ? LookUpSheet(request, environment, out, error)
                            : ListAreaSheets(request, environment, prefix.empty(), out, error, notice);
        if (ok) {
            if (!notice.empty())
                err += prefix + notice + '\n';
            return true;
        }
    }
    err += prefix + error + '\n';
    return false;
}

} // namespace kladomer::cli

