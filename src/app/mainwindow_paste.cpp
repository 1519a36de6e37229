// The main window's commands for points as users hold them today: pasting a
// WGS 84 or EPSG:5514 text into the input panel, and showing the panel's
// point on OpenStreetMap in the desktop's web browser.

#include "app/mainwindow.h"

#include <QDesktopServices>
#include <QStatusBar>
#include <QUrl>

#include "app/inputpanel.h"
#include "app/pastedialog.h"
#include "compute/compute.h"
#include "compute/transformedpoint.h"
#include "platform/prompts.h"
#include "platform/regional.h"

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

/// The input step's messages while the map command reads the point: range
/// messages are shown as the compute command shows them; the report lines
/// of the input step go nowhere.
class ReadOnlyFeedback final : public kladomer::InputFeedback {
public:
    explicit ReadOnlyFeedback(QWidget* window) : window_(window) {}
    void RangeMessage(std::string_view text) override
    {
        kladomer::Prompts::current().information(window_, FromUtf8(text));
    }

private:
    QWidget* window_;
};

class Discarded final : public kladomer::ResultsReport {
public:
    void AppendLine(std::string_view, kladomer::ReportColour) override {}
    void Clear() override {}
};

QUrl OpenStreetMapUrl(double latitude, double longitude)
{
    // Zoom 15 shows about 3 m a pixel at these latitudes, so that a whole
    // 1:5 000 sheet (2.5 by 2 km) fits a browser window around the point.
    const QString lat = QString::number(latitude, 'f', 7);
    const QString lon = QString::number(longitude, 'f', 7);
    return QUrl(QStringLiteral("https://www.openstreetmap.org/?mlat=%1&mlon=%2#map=15/%1/%2").arg(lat, lon));
}

} // namespace

void MainWindow::pasteCoordinates()
{
    PasteDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || !dialog.input().ok)
        return;
    const kladomer::TransformedInput& input = dialog.input();
    if (input.panel.mode == kladomer::InputMode::Sjtsk)
        panel_->setSjtskPoint(QString::fromStdString(input.panel.editY), QString::fromStdString(input.panel.editX));
    else
        panel_->setGeographicPoint(input.panel); // a point outside the territory
    computeWith(input.leadingLines);
}

void MainWindow::showOnOpenStreetMap()
{
    Discarded lines;
    ReadOnlyFeedback feedback(this);
    const kladomer::InputReading reading =
        kladomer::ReadInputPoint(readPanel(), lines, feedback, kladomer::SystemSeparators());
    if (!reading.point) {
        kladomer::ShowConversionError(this, FromUtf8(reading.conversionError));
        return;
    }
    const kladomer::InputPoint& point = *reading.point;
    if (point.mode == kladomer::InputMode::Sjtsk && !point.insideTerritory) {
        kladomer::Prompts::current().error(
            this, QStringLiteral("Bod leží mimo území ČSR, na OpenStreetMap ho nelze zobrazit."));
        return;
    }
    const kladomer::datum::ToWgs84 wgs84 = kladomer::InputPointToWgs84(point);
    if (!wgs84.ok) {
        kladomer::Prompts::current().error(this, QStringLiteral("Bod nelze převést do WGS 84: ")
                                                     + QString::fromStdString(wgs84.error));
        return;
    }
    if (!wgs84.withinAreaOfUse)
        statusBar()->showMessage(FromUtf8(kladomer::ApproximateLine), 15000);
    const QUrl url = OpenStreetMapUrl(wgs84.point.latitude, wgs84.point.longitude);
    if (!QDesktopServices::openUrl(url))
        kladomer::Prompts::current().error(
            this, QStringLiteral("Webový prohlížeč se nepodařilo spustit. Bod je na adrese:\n") + url.toString());
}
