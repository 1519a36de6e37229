/*
 * Keeps the world map's marker in step with the main window's fields, but only at the moment the
 * window appears: showEvent() calls placeMarker(), which reads, converts and moves. The two
 * buttons end in close(), one of them after showing the Czech map.
 */
#include "overview/worldmapwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/prompts.h"
#include "platform/regional.h"
#include "overview/czechmapwindow.h"
#include "overview/mappoint.h"
#include "overview/mapwindow.h"

using namespace kladomer;

WorldMapWindow::WorldMapWindow(std::function<InputPanel()> readMainWindow, QWidget* parent)
    : QWidget(parent), readMainWindow_(std::move(readMainWindow))
{
    setObjectName(QStringLiteral("worldMap"));
    overview::SetUpMapWindow(this, QStringLiteral("Přehledná mapa světa"), 610, 385);

    mapPicture = overview::AddPicture(this, "mapPicture", QStringLiteral(":/overview/svet.png"), 0, 0, 601, 305);
    marker = overview::AddMarker(this, 16, 312);
    otherMapButton = overview::AddButton(this, "otherMapButton", QStringLiteral("ČR"), 104, 320);
    okButton = overview::AddButton(this, "okButton", QStringLiteral("OK"), 264, 320);
    connect(otherMapButton, &QPushButton::clicked, this, &WorldMapWindow::showOtherMap);
    connect(okButton, &QPushButton::clicked, this, &WorldMapWindow::closeMap);
}

void WorldMapWindow::setCzechMap(CzechMapWindow* czechMap) { czechMap_ = czechMap; }

void WorldMapWindow::setVisible(bool visible)
{
    // Returning here leaves marker and fields untouched, so a conversion error is not reported a
    // second time.
    if (visible && isVisible()) {
        overview::BringToFront(this);
        return;
    }
    QWidget::setVisible(visible);
}

void WorldMapWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program recomputes; one caused by the window system, such as
    // restoring from the task bar, does not.
    if (!event->spontaneous())
        placeMarker();
}

void WorldMapWindow::placeMarker()
{
    const WorldMapPoint point = ReadWorldMapPoint(readMainWindow_(), SystemSeparators());
    // An error does not stop the placing: the dialog comes first, then the marker moves to
    // whatever coordinates the result holds.
    if (point.conversionError)
        ShowConversionError(this, QString::fromStdString(*point.conversionError));
    overview::MoveMarker(marker, WorldMapMarker(point.latitude, point.longitude));
}

void WorldMapWindow::showOtherMap()
{
    if (czechMap_)
        czechMap_->show();
    close();
}

void WorldMapWindow::closeMap() { close(); }
