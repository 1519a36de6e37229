/*
 * Runs the two commands that take a point into or out of the input panel. Pasting goes from the
 * dialog through the panel to a computation; showing on the map goes from the panel through the
 * input checks and the conversion to WGS 84 to the web browser. Both stop early, leaving the panel
 * as it was, when there is no usable point.
 */
#include "app/pointcommands.h"

#include <QDesktopServices>
#include <QStatusBar>
#include <QUrl>

#include "app/inputpanel.h"
#include "app/pastedialog.h"
#include "app/runcommands.h"
#include "app/windowfeedback.h"
#include "compute/compute.h"
#include "compute/transformedpoint.h"
#include "platform/prompts.h"
#include "platform/regional.h"

namespace {

// Reading the input needs a report to write to, but showing a map must leave the user's report
// untouched.
class Discarded final : public kladomer::ResultsReport {
public:
    void AppendLine(std::string_view, kladomer::ReportColour) override {}
    void Clear() override {}
};

// `QString::number` writes a decimal point whatever the locale, as the address needs. Seven
// decimals are about a centimetre of latitude. Each coordinate is used twice, for the marker and
// for the map's centre.
QUrl OpenStreetMapUrl(double latitude, double longitude)
{
    // Zoom 15 shows about 3 m a pixel at these latitudes, so that a whole
    // 1:5 000 sheet (2.5 by 2 km) fits a browser window around the point.
    const QString lat = QString::number(latitude, 'f', 7);
    const QString lon = QString::number(longitude, 'f', 7);
    return QUrl(QStringLiteral("https://www.openstreetmap.org/?mlat=%1&mlon=%2#map=15/%1/%2").arg(lat, lon));
}

} // namespace

PasteCoordinatesCommand::PasteCoordinatesCommand(QWidget* window, InputPanelWidget* panel, RunCommands* runs)
    : window_(window), panel_(panel), runs_(runs)
{
}

void PasteCoordinatesCommand::run()
{
    PasteDialog dialog(window_);
    if (dialog.exec() != QDialog::Accepted || !dialog.input().ok)
        return;
    const kladomer::TransformedInput& input = dialog.input();
    // The panel is filled before the computation starts. The leading lines are handed over
    // separately, as they belong to the report and not to the fields.
    if (input.panel.mode == kladomer::InputMode::Sjtsk)
        panel_->setSjtskPoint(QString::fromStdString(input.panel.yText), QString::fromStdString(input.panel.xText));
    else
        panel_->setGeographicPoint(input.panel); // a point outside the territory
    runs_->computeWith(input.leadingLines);
}

OpenStreetMapCommand::OpenStreetMapCommand(QWidget* window, InputPanelWidget* panel, QStatusBar* statusBar)
    : window_(window), panel_(panel), statusBar_(statusBar)
{
}

void OpenStreetMapCommand::run()
{
    Discarded lines;
    // Range messages are shown as the compute command shows them; the
    // report lines of the input step go nowhere.
    WindowFeedback feedback(window_);
    const kladomer::InputReading reading =
        kladomer::ReadInputPoint(panel_->read(), lines, feedback, kladomer::SystemSeparators());
    if (!reading.point) {
        kladomer::ShowConversionError(window_, FromUtf8(reading.conversionError));
        return;
    }
    const kladomer::InputPoint& point = *reading.point;
    // Only S-JTSK input is refused here; geographic coordinates outside the territory go on to the
    // conversion.
    if (point.mode == kladomer::InputMode::Sjtsk && !point.insideTerritory) {
        kladomer::Prompts::current().error(
            window_, QStringLiteral("Bod leží mimo území ČSR, na OpenStreetMap ho nelze zobrazit."));
        return;
    }
    const kladomer::datum::ToWgs84 wgs84 = kladomer::InputPointToWgs84(point);
    if (!wgs84.ok) {
        kladomer::Prompts::current().error(window_, QStringLiteral("Bod nelze převést do WGS 84: ")
                                                        + QString::fromStdString(wgs84.error));
        return;
    }
    // A point outside the area of use is still shown, with a status bar note for 15 seconds that
    // its position is approximate.
    if (!wgs84.withinAreaOfUse)
        statusBar_->showMessage(FromUtf8(kladomer::ApproximateLine), 15000);
    const QUrl url = OpenStreetMapUrl(wgs84.point.latitude, wgs84.point.longitude);
    // When no browser starts, the message carries the address so that the user can open it by
    // hand.
    if (!QDesktopServices::openUrl(url))
        kladomer::Prompts::current().error(
            window_, QStringLiteral("Webový prohlížeč se nepodařilo spustit. Bod je na adrese:\n") + url.toString());
}
