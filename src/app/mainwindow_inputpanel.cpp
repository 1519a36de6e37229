// The main window's input panel: the fields of one point in either input
// mode, the hemisphere and meridian choices and the series check boxes.

#include "app/mainwindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/hints.h"
#include "platform/appearance.h"

using kladomer::hints::SetHint;

namespace {
/// A label whose right edge stays where the layout puts it while its width
/// follows its text.
void PlaceRightAligned(QLabel* label, int left, int top, int width, int height)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The right edge is fixed first and the extra width goes to the left. With left 165 and width
    // 15 the edge is at 180; a text needing 28 pixels is placed from 152 to 180 and stays clear of
    // the symbol label at 185. The text must be set before this call, since the size hint is taken
    // from it.
    const int right = left + width;
    const int needed = std::max(width, label->sizeHint().width());
    label->setGeometry(right - needed, top, needed, height);
}

void PlaceLeftAligned(QLabel* label, int left, int top, int width, int height)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Here the left edge is fixed and a longer text grows to the right, so whatever stands to the
    // right has to be placed from the label's real geometry.
    label->setGeometry(left, top, std::max(width, label->sizeHint().width()), height);
}

/// Places a captioned control at its designed place, widened where the
/// desktop's font needs more room than the designed width gave its caption.
void Place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, std::max(width, control->sizeHint().width()), height);
}

// The text is handed over as typed, in UTF-8, without trimming or checking.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

} // namespace

// Needs client_ to exist already. The widgets are its children or children of its group boxes, so
// Qt deletes them with their parents. Places are fixed pixels within the parent. No input mode is
// ticked here, so the fields of both modes lie over each other until one of the mode buttons is
// switched on and its slot sorts them out.
void MainWindow::createInputPanel()
{
    // Returns the widget with its own type, so that creating, naming and storing it fit in one
    // expression.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    // Radio buttons with the same parent exclude each other. The mode, the latitude and the
    // longitude choices therefore each need a group box of their own; under one parent, picking a
    // hemisphere would untick the mode.
    inputModeGroup = named(new QGroupBox(QStringLiteral("Vstupní souřadnice:"), client_), "inputModeGroup");
    inputModeGroup->setGeometry(0, 32, 145, 65);
    sjtskButton = named(new QRadioButton(QStringLiteral("S—JTSK"), inputModeGroup), "sjtskButton");
    Place(sjtskButton, 16, 16, 65, 17);
    SetHint(sjtskButton, QStringLiteral("S-JTSK|Vstupní souřadnice v systému S-JTSK"));
    geographicButton = named(new QRadioButton(QStringLiteral("zeměpisné"), inputModeGroup), "geographicButton");
    // The font is set before Place, which measures the caption with the font in force at that
    // moment.
    geographicButton->setFont(kladomer::DesktopSansFont(11));
    Place(geographicButton, 16, 40, 81, 17);
    SetHint(geographicButton,
            QStringLiteral("Zeměpisné souřadnice|Jako vstupní souřadnice se použijí souřadnice zeměpisné"));
    // Switching the mode makes both buttons emit toggled, one for on and one for off. Both slots
    // run, and the one whose button is now off returns at once.
    connect(sjtskButton, &QRadioButton::toggled, this, &MainWindow::showSjtskFields);
    connect(geographicButton, &QRadioButton::toggled, this, &MainWindow::showGeographicFields);

    firstNameLabel = named(new QLabel(client_), "firstNameLabel");
    firstSymbolLabel = named(new QLabel(client_), "firstSymbolLabel");
    secondNameLabel = named(new QLabel(client_), "secondNameLabel");
    secondSymbolLabel = named(new QLabel(client_), "secondSymbolLabel");

    // Takes the member pointer by reference and fills it. Each selection change refreshes the edit
    // actions, so Cut and Copy follow the selection in these fields; those actions must exist
    // before a selection can change.
    auto edit = [&](QLineEdit*& field, const char* name, int left, int top, int width) {
        field = named(new QLineEdit(client_), name);
        field->setGeometry(left, top, width, 21);
        connect(field, &QLineEdit::selectionChanged, this, &MainWindow::updateEditActions);
    };
    // The Y field and the three latitude fields share one row at 45, and X and the longitude
    // fields share the row at 72. Only one set may be visible at a time.
    edit(yEdit, "yEdit", 200, 45, 120);
    edit(latDegreesEdit, "latDegreesEdit", 200, 45, 30);
    edit(latMinutesEdit, "latMinutesEdit", 230, 45, 38);
    edit(latSecondsEdit, "latSecondsEdit", 267, 45, 70);
    edit(xEdit, "xEdit", 200, 72, 120);
    edit(lonDegreesEdit, "lonDegreesEdit", 200, 72, 30);
    edit(lonMinutesEdit, "lonMinutesEdit", 230, 72, 38);
    edit(lonSecondsEdit, "lonSecondsEdit", 267, 72, 70);

    latHemisphereGroup = named(new QGroupBox(client_), "latHemisphereGroup");
    latHemisphereGroup->setGeometry(344, 33, 80, 33);
    SetHint(latHemisphereGroup, QStringLiteral("Zeměpisná šířka|Volba severní nebo jižní zemepisné šířky"));
    // The captions are Czech: "S" is north and "J" is south, so "S" must not be read as south.
    // North is ticked from the start, which leaves the pair with a choice at all times.
    northButton = named(new QRadioButton(QStringLiteral("S"), latHemisphereGroup), "northButton");
    Place(northButton, 8, 11, 33, 17);
    northButton->setChecked(true);
    southButton = named(new QRadioButton(QStringLiteral("J"), latHemisphereGroup), "southButton");
    Place(southButton, 48, 11, 25, 17);

    lonHemisphereGroup = named(new QGroupBox(client_), "lonHemisphereGroup");
    lonHemisphereGroup->setGeometry(344, 67, 80, 33);
    SetHint(lonHemisphereGroup, QStringLiteral("Zeměpisná délka|Volba východní nebo západní zeměpisné délky"));
    // "V" is east and "Z" is west; east is the initial choice.
    eastButton = named(new QRadioButton(QStringLiteral("V"), lonHemisphereGroup), "eastButton");
    Place(eastButton, 8, 11, 33, 17);
    eastButton->setChecked(true);
    westButton = named(new QRadioButton(QStringLiteral("Z"), lonHemisphereGroup), "westButton");
    Place(westButton, 48, 11, 25, 17);

    // Stands directly on client_, outside the hemisphere groups, so the mode slots have to show
    // and hide it separately.
    ferroCheck = named(new QCheckBox(QStringLiteral("Ferro"), client_), "ferroCheck");
    Place(ferroCheck, 432, 78, 60, 17);
    SetHint(ferroCheck, QStringLiteral(
                           "Základní poledník|Při zaškrtnutí je jako nulový poledník bráno Ferro (jinak Greenwitch)"));

    seriesLabel = named(new QLabel(QStringLiteral("Určit klad pro:"), client_), "seriesLabel");
    PlaceLeftAligned(seriesLabel, 8, 112, 66, 13);

    // The series row keeps its designed places as long as the captions fit;
    // a wider font moves a box right just as far as its left neighbour needs.
    int rowEnd = seriesLabel->geometry().right() + 1;
    auto series = [&](QCheckBox*& box, const char* name, const QString& caption, int left, int width,
                      const QString& hint) {
        box = named(new QCheckBox(caption, client_), name);
        // If the first box needs 110 pixels instead of 97, it ends at 190 and the second moves
        // from 184 to 196. The calls below must run from left to right, because each one starts
        // from the rowEnd left by the one before.
        Place(box, std::max(left, rowEnd + 6), 112, width, 17);
        rowEnd = box->geometry().right() + 1;
        SetHint(box, hint);
    };
    series(gaussCheck, "gaussCheck", QStringLiteral("Gauss a  S—42"), 80, 97,
           QStringLiteral("Gauss|Určení kladu pro Mezinárodní mapu světa, Gaussovo zobrazení a systém S–42"));
    series(largeScaleCheck, "largeScaleCheck", QStringLiteral("ZMVM"), 184, 65,
           QStringLiteral("ZMVM|Určení kladu pro základní mapu velkých měřítek, katastrální mapu, SMO—5 a SMH—5"));
    series(sjtskSheetsCheck, "sjtskSheetsCheck", QStringLiteral("ZTL, TL, ML"), 256, 81,
           QStringLiteral("Orbeta v S-JTSK|Určení kladu mapových listů v S-JTSK"));
    series(nomenclatureCheck, "nomenclatureCheck", QStringLiteral("Nomenklatura"), 344, 89,
           QStringLiteral("Nomenklatura|Nomenklatura enidenčních jednotek (triangulačních listů)"));
}

kladomer::InputPanel MainWindow::readPanel() const
{
    kladomer::InputPanel panel;
    // Geographic is also the result when neither mode button is ticked.
    panel.mode = sjtskButton->isChecked() ? kladomer::InputMode::Sjtsk : kladomer::InputMode::Geographic;
    // The fields of both modes are copied, including the hidden ones, which keep their text when
    // the mode changes. A reader of the panel must go by its mode to know which of them count.
    panel.editY = Text(yEdit);
    panel.editX = Text(xEdit);
    panel.latDeg = Text(latDegreesEdit);
    panel.latMin = Text(latMinutesEdit);
    panel.latSec = Text(latSecondsEdit);
    panel.lonDeg = Text(lonDegreesEdit);
    panel.lonMin = Text(lonMinutesEdit);
    panel.lonSec = Text(lonSecondsEdit);
    // One flag for each hemisphere pair is enough, as north and east are simply the opposite of
    // south and west.
    panel.south = southButton->isChecked();
    panel.west = westButton->isChecked();
    panel.ferro = ferroCheck->isChecked();
    return panel;
}

// ---------------------------------------------------------------------------
// Input mode and the menu "Výpočet"

void MainWindow::showSjtskFields()
{
    if (!sjtskButton->isChecked())
        return;
    firstSymbolLabel->setText(QStringLiteral("Y"));
    secondSymbolLabel->setText(QStringLiteral("X"));
    firstNameLabel->setText(QString());
    secondNameLabel->setText(QString());
    // Placed again after the texts are set, because the label widths depend on them and differ
    // between the two modes.
    PlaceRightAligned(firstNameLabel, 165, 50, 15, 13);
    PlaceRightAligned(firstSymbolLabel, 185, 50, 7, 13);
    PlaceRightAligned(secondNameLabel, 166, 76, 15, 13);
    PlaceRightAligned(secondSymbolLabel, 185, 76, 7, 13);
    yEdit->show();
    xEdit->show();
    // The casts give the braced list a single element type, without which the loop would not
    // compile. The same controls are listed in showGeographicFields; one added for geographic
    // input has to go into both lists, or it stays behind after a switch.
    for (QWidget* geographic : {static_cast<QWidget*>(latDegreesEdit), static_cast<QWidget*>(latMinutesEdit),
                                static_cast<QWidget*>(latSecondsEdit), static_cast<QWidget*>(lonDegreesEdit),
                                static_cast<QWidget*>(lonMinutesEdit), static_cast<QWidget*>(lonSecondsEdit),
                                static_cast<QWidget*>(latHemisphereGroup), static_cast<QWidget*>(lonHemisphereGroup),
                                static_cast<QWidget*>(ferroCheck)})
        geographic->hide();
}

void MainWindow::showGeographicFields()
{
    // Ignores the signal of the button being switched off; without this the two slots would undo
    // each other's work.
    if (!geographicButton->isChecked())
        return;
    firstSymbolLabel->setText(QStringLiteral("φ"));
    secondSymbolLabel->setText(QStringLiteral("λ"));
    firstNameLabel->setText(QStringLiteral("šířka"));
    secondNameLabel->setText(QStringLiteral("délka"));
    PlaceRightAligned(firstNameLabel, 165, 50, 15, 13);
    PlaceRightAligned(firstSymbolLabel, 185, 50, 7, 13);
    PlaceRightAligned(secondNameLabel, 166, 76, 15, 13);
    PlaceRightAligned(secondSymbolLabel, 185, 76, 7, 13);
    // Hiding does not clear the fields, so a Y and X typed earlier are there again when the user
    // switches back.
    yEdit->hide();
    xEdit->hide();
    for (QWidget* geographic : {static_cast<QWidget*>(latDegreesEdit), static_cast<QWidget*>(latMinutesEdit),
                                static_cast<QWidget*>(latSecondsEdit), static_cast<QWidget*>(lonDegreesEdit),
                                static_cast<QWidget*>(lonMinutesEdit), static_cast<QWidget*>(lonSecondsEdit),
                                static_cast<QWidget*>(latHemisphereGroup), static_cast<QWidget*>(lonHemisphereGroup),
                                static_cast<QWidget*>(ferroCheck)})
        geographic->show();
}

