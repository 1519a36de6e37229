/*
 * Builds the panel where the user enters a point and ticks map series, and hands its state on as
 * plain values for the computation. The controls stand at fixed coordinates without a Qt layout;
 * small helpers shift these into the panel and widen what a larger font needs. The mode lives only
 * in two exclusive radio buttons: toggling them, by hand or through setMode(), runs a slot that
 * relabels the rows, swaps the visible fields and emits modeChanged(). Hidden fields keep their
 * text, so read() returns the entries of both modes.
 */
#include "app/inputpanel.h"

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

// The length is passed along because a string_view need not end with a zero.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

/// A place of the designed window (left, top below the menu bar) in the
/// panel, which starts below the tool bar.
QRect Designed(int left, int top, int width, int height)
{
    return {left, top - InputPanelWidget::DesignedToolBarHeight, width, height};
}

/// A label whose right edge stays where the layout puts it while its width
/// follows its text.
void PlaceRightAligned(QLabel* label, QRect designed)
{
    // Set the label's text before calling this, since the width comes from the size hint.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // With the designed place at left 185 and width 7, the edge is at 192. A text that needs 12
    // pixels starts at 180 and still ends at 192.
    const int needed = std::max(designed.width(), label->sizeHint().width());
    label->setGeometry(designed.right() + 1 - needed, designed.top(), needed, designed.height());
}

void PlaceLeftAligned(QLabel* label, QRect designed)
{
    // The left edge stays fixed here and a longer text grows to the right.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(designed.left(), designed.top(), std::max(designed.width(), label->sizeHint().width()),
                       designed.height());
}

/// Places a captioned control at its designed place, widened where the
/// desktop's font needs more room than the designed width gave its caption.
void Place(QWidget* control, QRect designed)
{
    // The designed width is a lower limit; the height is kept whatever the font.
    control->setGeometry(designed.left(), designed.top(), std::max(designed.width(), control->sizeHint().width()),
                         designed.height());
}

/// Inside a group box the places count from the box's corner, as designed.
void PlaceInGroup(QWidget* control, int left, int top, int width, int height)
{
    // A child's geometry counts from its parent, so the tool bar's height must not be subtracted
    // here as Designed() does.
    control->setGeometry(left, top, std::max(width, control->sizeHint().width()), height);
}

// Returns the widget with its own type, so it can be created, named and stored in one expression.
// The names matter: setGeographicPoint() finds two buttons by them.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

} // namespace

// Each control gets a parent, which deletes it, so the member pointers own nothing.
InputPanelWidget::InputPanelWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inputPanel"));

    // The fields come first in the order of the Tab key, so that Tab from
    // the report reaches the first field of the mode; the choices follow.
    auto edit = [&](QLineEdit*& field, const char* name, QRect designed) {
        // The member is taken by reference, so the new field is stored in the panel itself.
        field = Named(new QLineEdit(this), name);
        field->setGeometry(designed);
        // All eight fields report to one member, so a listener need not know which field it was.
        connect(field, &QLineEdit::selectionChanged, this, &InputPanelWidget::fieldSelectionChanged);
    };
    edit(yEdit, "yEdit", Designed(200, 45, 120, 21));
    edit(xEdit, "xEdit", Designed(200, 72, 120, 21));
    // The degrees of latitude share their place with Y, and those of longitude with X. This works
    // because showModeControls() shows only one set at a time.
    edit(latDegreesEdit, "latDegreesEdit", Designed(200, 45, 30, 21));
    edit(latMinutesEdit, "latMinutesEdit", Designed(230, 45, 38, 21));
    edit(latSecondsEdit, "latSecondsEdit", Designed(267, 45, 70, 21));
    edit(lonDegreesEdit, "lonDegreesEdit", Designed(200, 72, 30, 21));
    edit(lonMinutesEdit, "lonMinutesEdit", Designed(230, 72, 38, 21));
    edit(lonSecondsEdit, "lonSecondsEdit", Designed(267, 72, 70, 21));

    latHemisphereGroup = Named(new QGroupBox(this), "latHemisphereGroup");
    latHemisphereGroup->setGeometry(Designed(344, 33, 80, 33));
    SetHint(latHemisphereGroup, QStringLiteral("Zeměpisná šířka|Volba severní nebo jižní zemepisné šířky"));
    // Radio buttons exclude each other within one parent. The separate group boxes keep hemisphere
    // and mode choices independent.
    auto* northButton = Named(new QRadioButton(QStringLiteral("S"), latHemisphereGroup), "northButton");
    PlaceInGroup(northButton, 8, 11, 33, 17);
    northButton->setChecked(true);
    southButton = Named(new QRadioButton(QStringLiteral("J"), latHemisphereGroup), "southButton");
    PlaceInGroup(southButton, 48, 11, 25, 17);

    lonHemisphereGroup = Named(new QGroupBox(this), "lonHemisphereGroup");
    lonHemisphereGroup->setGeometry(Designed(344, 67, 80, 33));
    SetHint(lonHemisphereGroup, QStringLiteral("Zeměpisná délka|Volba východní nebo západní zeměpisné délky"));
    auto* eastButton = Named(new QRadioButton(QStringLiteral("V"), lonHemisphereGroup), "eastButton");
    PlaceInGroup(eastButton, 8, 11, 33, 17);
    eastButton->setChecked(true);
    westButton = Named(new QRadioButton(QStringLiteral("Z"), lonHemisphereGroup), "westButton");
    PlaceInGroup(westButton, 48, 11, 25, 17);

    ferroCheck = Named(new QCheckBox(QStringLiteral("Ferro"), this), "ferroCheck");
    Place(ferroCheck, Designed(432, 78, 60, 17));
    SetHint(ferroCheck, QStringLiteral(
                            "Základní poledník|Při zaškrtnutí je jako nulový poledník bráno Ferro (jinak Greenwitch)"));

    auto* inputModeGroup = Named(new QGroupBox(QStringLiteral("Vstupní souřadnice:"), this), "inputModeGroup");
    inputModeGroup->setGeometry(Designed(0, 32, 145, 65));
    sjtskButton = Named(new QRadioButton(QStringLiteral("S—JTSK"), inputModeGroup), "sjtskButton");
    PlaceInGroup(sjtskButton, 16, 16, 65, 17);
    SetHint(sjtskButton, QStringLiteral("S-JTSK|Vstupní souřadnice v systému S-JTSK"));
    geographicButton = Named(new QRadioButton(QStringLiteral("zeměpisné"), inputModeGroup), "geographicButton");
    // The font comes before the placing, which takes the caption's width from the size hint.
    geographicButton->setFont(kladomer::DesktopSansFont(11));
    PlaceInGroup(geographicButton, 16, 40, 81, 17);
    SetHint(geographicButton,
            QStringLiteral("Zeměpisné souřadnice|Jako vstupní souřadnice se použijí souřadnice zeměpisné"));

    // Created without text or place; the slots of the two modes supply both.
    firstNameLabel = Named(new QLabel(this), "firstNameLabel");
    firstSymbolLabel = Named(new QLabel(this), "firstSymbolLabel");
    secondNameLabel = Named(new QLabel(this), "secondNameLabel");
    secondSymbolLabel = Named(new QLabel(this), "secondSymbolLabel");

    auto* seriesLabel = Named(new QLabel(QStringLiteral("Určit klad pro:"), this), "seriesLabel");
    PlaceLeftAligned(seriesLabel, Designed(8, 112, 66, 13));

    // The series row keeps its designed places as long as the captions fit;
    // a wider font moves a box right just as far as its left neighbour needs.
    static constexpr int designedLeft[] = {80, 184, 256, 344};
    static constexpr int designedWidth[] = {97, 65, 81, 89};
    // With the designed width the label ends at 8 + 66 = 74, and 74 + 6 is just the first box's
    // designed left of 80. Were the label 80 wide, it would end at 88 and the box would start at
    // 94.
    int rowEnd = seriesLabel->geometry().right() + 1;
    // One index serves SeriesChoices, SeriesTable, seriesChecks and the two arrays above, so a new
    // series needs an entry at the same position in each.
    for (size_t i = 0; i < SeriesChoices.size(); ++i) {
        const kladomer::SeriesRow& row = kladomer::SeriesTable[i];
        QCheckBox* box = Named(new QCheckBox(Utf8(row.boxCaption), this), SeriesChoices[i].boxName);
        Place(box, Designed(std::max(designedLeft[i], rowEnd + 6), 112, designedWidth[i], 17));
        rowEnd = box->geometry().right() + 1;
        SetHint(box, Utf8(row.hint));
        seriesChecks[i] = box;
    }

    // Connected before the first mode is chosen, so that choosing it already sets up the rows.
    connect(sjtskButton, &QRadioButton::toggled, this, &InputPanelWidget::showSjtskFields);
    connect(geographicButton, &QRadioButton::toggled, this, &InputPanelWidget::showGeographicFields);
    sjtskButton->setChecked(true);
    showSjtskFields();

    // Must come last: contentRight() measures the controls where they stand now, including the row
    // labels just placed.
    setMinimumSize(contentRight(), DesignedHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Copies the texts as typed, unchecked, along with both hemispheres and the Ferro choice. The
// caller must use `mode` to tell which entries count.
kladomer::InputPanel InputPanelWidget::read() const
{
    kladomer::InputPanel panel;
    panel.mode = mode();
    panel.editY = Text(yEdit);
    panel.editX = Text(xEdit);
    panel.latDeg = Text(latDegreesEdit);
    panel.latMin = Text(latMinutesEdit);
    panel.latSec = Text(latSecondsEdit);
    panel.lonDeg = Text(lonDegreesEdit);
    panel.lonMin = Text(lonMinutesEdit);
    panel.lonSec = Text(lonSecondsEdit);
    panel.south = southButton->isChecked();
    panel.west = westButton->isChecked();
    panel.ferro = ferroCheck->isChecked();
    return panel;
}

kladomer::SeriesSelection InputPanelWidget::series() const
{
    // The order of the boxes must match the order of the members of SeriesSelection.
    return {seriesChecks[0]->isChecked(), seriesChecks[1]->isChecked(), seriesChecks[2]->isChecked(),
            seriesChecks[3]->isChecked()};
}

kladomer::InputMode InputPanelWidget::mode() const
{
    // One button decides: whenever S-JTSK is not checked, the mode counts as geographic.
    return sjtskButton->isChecked() ? kladomer::InputMode::Sjtsk : kladomer::InputMode::Geographic;
}

// Checking one button unchecks the other. Setting the mode that is already active toggles nothing,
// so modeChanged() is not emitted.
void InputPanelWidget::setMode(kladomer::InputMode mode)
{
    (mode == kladomer::InputMode::Sjtsk ? sjtskButton : geographicButton)->setChecked(true);
}

// The index counts the boxes of the series row from the left, starting at 0.
bool InputPanelWidget::isSeriesTicked(int index) const { return seriesChecks.at(size_t(index))->isChecked(); }

void InputPanelWidget::setSeriesTicked(int index, bool ticked) { seriesChecks.at(size_t(index))->setChecked(ticked); }

// The mode changes before the texts, so a directly connected listener of modeChanged() still finds
// the old coordinates in the fields.
void InputPanelWidget::setSjtskPoint(const QString& y, const QString& x)
{
    setMode(kladomer::InputMode::Sjtsk);
    yEdit->setText(y);
    xEdit->setText(x);
}

// Ignores point.mode and switches to geographic input. An exclusive radio button is turned off by
// checking its partner, hence the lookup of "northButton" and "eastButton", which have no member;
// renaming them would make the lookup return null.
void InputPanelWidget::setGeographicPoint(const kladomer::InputPanel& point)
{
    setMode(kladomer::InputMode::Geographic);
    latDegreesEdit->setText(QString::fromStdString(point.latDeg));
    latMinutesEdit->setText(QString::fromStdString(point.latMin));
    latSecondsEdit->setText(QString::fromStdString(point.latSec));
    lonDegreesEdit->setText(QString::fromStdString(point.lonDeg));
    lonMinutesEdit->setText(QString::fromStdString(point.lonMin));
    lonSecondsEdit->setText(QString::fromStdString(point.lonSec));
    (point.south ? southButton : findChild<QRadioButton*>(QStringLiteral("northButton")))->setChecked(true);
    (point.west ? westButton : findChild<QRadioButton*>(QStringLiteral("eastButton")))->setChecked(true);
    ferroCheck->setChecked(point.ferro);
}

// Lists the fields in the order they were created, those of the hidden mode included.
QList<QLineEdit*> InputPanelWidget::fields() const
{
    return {yEdit, xEdit, latDegreesEdit, latMinutesEdit, latSecondsEdit, lonDegreesEdit, lonMinutesEdit,
            lonSecondsEdit};
}

int InputPanelWidget::contentRight() const
{
    // Every control of either mode, with the margin the designed layout
    // leaves right of the series row.
    int right = 0;
    // Only direct children count, as buttons in a group box have coordinates of that box. Hidden
    // controls are measured too, so the width does not depend on the mode. At designed widths the
    // Ferro box reaches furthest, to 432 + 60 = 492, which gives 500.
    for (const QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, control->geometry().right() + 1);
    return right + 8;
}

// ---------------------------------------------------------------------------
// The two input modes

void InputPanelWidget::placeRowLabels()
{
    // The names end at 180 and the symbols at 192. A name wider than its 15 pixels, such as
    // "šířka", grows to the left and leaves the symbol alone.
    PlaceRightAligned(firstNameLabel, Designed(165, 50, 15, 13));
    PlaceRightAligned(firstSymbolLabel, Designed(185, 50, 7, 13));
    PlaceRightAligned(secondNameLabel, Designed(166, 76, 15, 13));
    PlaceRightAligned(secondSymbolLabel, Designed(185, 76, 7, 13));
}

void InputPanelWidget::showModeControls(bool geographic)
{
    yEdit->setVisible(!geographic);
    xEdit->setVisible(!geographic);
    // The casts give the list one element type. Hiding a group box hides the buttons in it, so
    // these need no entry.
    for (QWidget* control : {static_cast<QWidget*>(latDegreesEdit), static_cast<QWidget*>(latMinutesEdit),
                             static_cast<QWidget*>(latSecondsEdit), static_cast<QWidget*>(lonDegreesEdit),
                             static_cast<QWidget*>(lonMinutesEdit), static_cast<QWidget*>(lonSecondsEdit),
                             static_cast<QWidget*>(latHemisphereGroup), static_cast<QWidget*>(lonHemisphereGroup),
                             static_cast<QWidget*>(ferroCheck)})
        control->setVisible(geographic);
}

void InputPanelWidget::showSjtskFields()
{
    // toggled() also fires for the button that goes off. Without this check the slot of the mode
    // being left would run as well and one switch would emit modeChanged() twice.
    if (!sjtskButton->isChecked())
        return;
    firstSymbolLabel->setText(QStringLiteral("Y"));
    secondSymbolLabel->setText(QStringLiteral("X"));
    firstNameLabel->setText(QString());
    secondNameLabel->setText(QString());
    // Follows the texts, because the labels are sized to them.
    placeRowLabels();
    showModeControls(false);
    // Emitted last, so that listeners find the labels and fields of the new mode in place.
    emit modeChanged();
}

void InputPanelWidget::showGeographicFields()
{
    // Same guard as in showSjtskFields(): only the button that has just been checked acts.
    if (!geographicButton->isChecked())
        return;
    firstSymbolLabel->setText(QStringLiteral("φ"));
    secondSymbolLabel->setText(QStringLiteral("λ"));
    firstNameLabel->setText(QStringLiteral("šířka"));
    secondNameLabel->setText(QStringLiteral("délka"));
    // The names are empty in the other mode, so the labels must be measured again at each switch.
    placeRowLabels();
    showModeControls(true);
    emit modeChanged();
}
