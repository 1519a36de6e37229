/*
 * Shows the world map window and puts the marker on the point described by the main window's
 * fields. A change from hidden to visible runs through setVisible() and showEvent() to FormShow(),
 * which reads the fields anew. The window for the Czech map is linked after construction through
 * setCzechMap().
 */
#include "overview/svet.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/prompts.h"
#include "platform/regional.h"
#include "overview/cr.h"
#include "overview/mappoint.h"
#include "overview/mapwindow.h"

using namespace kladomer;

TFormSvet::TFormSvet(std::function<InputPanel()> readMainWindow, QWidget* parent)
    : QWidget(parent), readMainWindow_(std::move(readMainWindow))
{
    setObjectName(QStringLiteral("FormSvet"));
    overview::SetUpMapWindow(this, QStringLiteral("Přehledná mapa světa"), 610, 385);

    Image1 = overview::AddPicture(this, "Image1", QStringLiteral(":/overview/svet.png"), 0, 0, 601, 305);
    Image2 = overview::AddMarker(this, 16, 312);
    Button1 = overview::AddButton(this, "Button1", QStringLiteral("ČR"), 104, 320);
    Button2 = overview::AddButton(this, "Button2", QStringLiteral("OK"), 264, 320);
    connect(Button1, &QPushButton::clicked, this, &TFormSvet::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormSvet::Button2Click);
}

void TFormSvet::setCzechMap(TFormCR* czechMap) { czechMap_ = czechMap; }

void TFormSvet::setVisible(bool visible)
{
    // A visible window is only raised; its marker stays as it was placed.
    if (visible && isVisible()) {
        overview::BringToFront(this);
        return;
    }
    QWidget::setVisible(visible);
}

void TFormSvet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and must not read the fields again.
    if (!event->spontaneous())
        FormShow();
}

void TFormSvet::FormShow()
{
    const WorldMapPoint point = ReadWorldMapPoint(readMainWindow_(), SystemSeparators());
    if (point.conversionError)
        ShowConversionError(this, QString::fromStdString(*point.conversionError));
    overview::MoveMarker(Image2, WorldMapMarker(point.latitude, point.longitude));
}

void TFormSvet::Button1Click()
{
    // Without a linked Czech map the button just closes this window.
    if (czechMap_)
        czechMap_->show();
    close();
}

void TFormSvet::Button2Click() { close(); }
