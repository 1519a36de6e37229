/*
 * Shows a picture map of the Czech Republic with a marker and a block name for the point entered
 * in the main window. The controls are built once, while the point is read again each time the
 * window is opened: setVisible lets a hidden window through to showEvent, which calls FormShow to
 * place the marker and fill the label. One button switches to the world map, the other just
 * closes.
 */
#include "overview/cr.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "platform/prompts.h"
#include "platform/regional.h"
#include "overview/mappoint.h"
#include "overview/mapwindow.h"
#include "overview/svet.h"
#include "series/sjtsk/smo5.h"

using namespace kladomer;

// The callback is kept and called at every opening, so it must not be empty and whatever it
// captures must still exist then.
TFormCR::TFormCR(std::function<InputPanel()> readMainWindow, QWidget* parent)
    : QWidget(parent), readMainWindow_(std::move(readMainWindow))
{
    setObjectName(QStringLiteral("FormCR"));
    overview::SetUpMapWindow(this, QStringLiteral("Přehledná mapa České Republiky"), 511, 385);

    // Later controls lie on top: the marker over the map, the label over both.
    Image1 = overview::AddPicture(this, "Image1", QStringLiteral(":/overview/cr.png"), 0, 0, 497, 297);
    // Only a starting place below the 297-pixel-high picture; FormShow moves the marker before it
    // matters.
    Image2 = overview::AddMarker(this, 48, 320);

    Label1 = new QLabel(QStringLiteral("       "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(palette);
    // Without this the white Window colour would not be painted and the map would show through
    // behind the text.
    Label1->setAutoFillBackground(true);
    Label1->move(280, 16);
    Label1->adjustSize();

    Button1 = overview::AddButton(this, "Button1", QStringLiteral("Svět"), 104, 320);
    Button2 = overview::AddButton(this, "Button2", QStringLiteral("OK"), 264, 320);
    connect(Button1, &QPushButton::clicked, this, &TFormCR::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormCR::Button2Click);
}

// May be null; Button1Click then only closes this window.
void TFormCR::setWorldMap(TFormSvet* worldMap) { worldMap_ = worldMap; }

// show() ends up here as well. A window already open, even minimised, is only brought forward, so
// its marker and label keep the point read earlier.
void TFormCR::setVisible(bool visible)
{
    if (visible && isVisible()) {
        overview::BringToFront(this);
        return;
    }
    QWidget::setVisible(visible);
}

void TFormCR::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The spontaneous show events of a window that comes back from the task
    // bar change nothing.
    if (!event->spontaneous())
        FormShow();
}

void TFormCR::FormShow()
{
    const CzechMapPoint point = ReadCzechMapPoint(readMainWindow_(), SystemSeparators());
    // A failed conversion is reported but does not end the method: the marker and label are still
    // set from the point returned.
    if (point.conversionError)
        ShowConversionError(this, QString::fromStdString(*point.conversionError));

    overview::MoveMarker(Image2, CzechMapMarker(point.y, point.x));

    // Both helpers take y before x.
    const std::string_view name = Smo5BlockName(point.y, point.x);
    Label1->setText(name == OutsideTerritoryName
                        ? QString()
                        : QString::fromUtf8(name.data(), qsizetype(name.size())));
    // No layout manages the label, so it has to be resized by hand whenever its text changes.
    Label1->adjustSize();
}

void TFormCR::Button1Click()
{
    if (worldMap_)
        worldMap_->show();
    close();
}

void TFormCR::Button2Click() { close(); }
