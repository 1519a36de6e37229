/*
 * Shows where the entered point lies on a picture of the Czech Republic and names its SMO-5 block.
 * The constructor builds the controls once; a non-spontaneous show event then leads to
 * placeMarker, which reads the input, moves the marker and rewrites the label. Both buttons end by
 * closing the window.
 */
#include "overview/czechmapwindow.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/prompts.h"
#include "platform/regional.h"
#include "overview/mappoint.h"
#include "overview/mapwindow.h"
#include "overview/worldmapwindow.h"
#include "series/sjtsk/smo5.h"

using namespace kladomer;

// The callback is only stored here and first runs when the window is shown, so whatever it
// captures must live as long as this window.
CzechMapWindow::CzechMapWindow(std::function<InputPanel()> readMainWindow, QWidget* parent)
    : QWidget(parent), readMainWindow_(std::move(readMainWindow))
{
    setObjectName(QStringLiteral("czechMap"));
    overview::SetUpMapWindow(this, QStringLiteral("Přehledná mapa České Republiky"), 511, 385);

    // Later controls lie on top: the marker over the map, the label over both.
    mapPicture = overview::AddPicture(this, "mapPicture", QStringLiteral(":/overview/cr.png"), 0, 0, 497, 297);
    marker = overview::AddMarker(this, 48, 320);

    blockNameLabel = new QLabel(QStringLiteral("       "), this);
    blockNameLabel->setObjectName(QStringLiteral("blockNameLabel"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    blockNameLabel->setFont(font);
    QPalette palette = blockNameLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::Window, Qt::white);
    blockNameLabel->setPalette(palette);
    blockNameLabel->setAutoFillBackground(true);
    blockNameLabel->move(280, 16);
    blockNameLabel->adjustSize();

    otherMapButton = overview::AddButton(this, "otherMapButton", QStringLiteral("Svět"), 104, 320);
    okButton = overview::AddButton(this, "okButton", QStringLiteral("OK"), 264, 320);
    connect(otherMapButton, &QPushButton::clicked, this, &CzechMapWindow::showOtherMap);
    connect(okButton, &QPushButton::clicked, this, &CzechMapWindow::closeMap);
}

void CzechMapWindow::setWorldMap(WorldMapWindow* worldMap) { worldMap_ = worldMap; }

void CzechMapWindow::setVisible(bool visible)
{
    // This test must come before the base call, which would make isVisible() true.
    if (visible && isVisible()) {
        overview::BringToFront(this);
        return;
    }
    QWidget::setVisible(visible);
}

void CzechMapWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The spontaneous show events of a window that comes back from the task
    // bar change nothing.
    if (!event->spontaneous())
        placeMarker();
}

void CzechMapWindow::placeMarker()
{
    const CzechMapPoint point = ReadCzechMapPoint(readMainWindow_(), SystemSeparators());
    if (point.conversionError)
        ShowConversionError(this, QString::fromStdString(*point.conversionError));

    // Runs after a failed conversion too: the marker then follows whatever coordinates the point
    // still holds.
    overview::MoveMarker(marker, CzechMapMarker(point.y, point.x));

    // The view need not end in a null character, so its length is passed along below.
    const std::string_view name = Smo5BlockName(point.y, point.x);
    blockNameLabel->setText(name == OutsideTerritoryName
                        ? QString()
                        : QString::fromUtf8(name.data(), qsizetype(name.size())));
    // The white background fills the label's box, so the box is refitted to each new text.
    blockNameLabel->adjustSize();
}

void CzechMapWindow::showOtherMap()
{
    // Until setWorldMap has supplied a window, the button only closes this one.
    if (worldMap_)
        worldMap_->show();
    close();
}

void CzechMapWindow::closeMap() { close(); }
