/*
 * Builds the controls for one point and the sheet series, shows the fields of one input mode at a
 * time, and turns their state into plain records and back. The constructor creates the widgets,
 * lays them out and measures the panel in its wider mode before it settles on S-JTSK. From then on
 * the checked mode button is the only record of the mode: its toggled signal runs a slot that
 * relabels the rows, swaps the visible fields and emits modeChanged. Texts of the hidden mode stay
 * in their fields, and nothing is parsed or checked here.
 */
#include "app/inputpanel.h"

#include <algorithm>

#include <QCheckBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/hints.h"
#include "platform/appearance.h"

using kladomer::hints::SetHint;

namespace {


// Returns the pointer it was given, so that a widget can be made, named and stored in one
// expression. The names matter at run time: setGeographicPoint finds two of the buttons by them.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

/// A field as wide as the designed pixels or as `sample` needs in the
/// field's font, whichever is more.
void SizeField(QLineEdit* field, int designedWidth, const QString& sample)
{
    // QLineEdit's size hint is room for 17 letters "x" plus its frame and margins, so taking the
    // letters away leaves the frame and margins alone.
    const int margins = field->sizeHint().width() - field->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    // At least 8 pixels are kept for the margins. With margins of 12, a sample 90 pixels wide
    // needs 102, so a designed width of 120 stands; a sample of 130 needs 142 and widens the
    // field.
    const int needed = field->fontMetrics().horizontalAdvance(sample) + std::max(8, margins);
    field->setFixedWidth(std::max(designedWidth, needed));
}

} // namespace

InputPanelWidget::InputPanelWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inputPanel"));
    // Made in the order the choices follow the fields in the Tab key's way.
    createFields();
    createPointChoices();
    createModeGroup();
    createLabels();
    // Comes last of the five, because it places the widgets the others made and reads the fixed
    // widths of the fields.
    layOut();

    connect(sjtskButton, &QRadioButton::toggled, this, &InputPanelWidget::showSjtskFields);
    connect(geographicButton, &QRadioButton::toggled, this, &InputPanelWidget::showGeographicFields);

    // The widest mode sets the panel's width.
    showModeControls(true);
    // Layouts pass over hidden widgets, so the measuring has to happen while the geographic
    // controls are shown. Activating the layout brings its sizes up to date at once instead of at
    // the next event.
    layout()->activate();
    contentRight_ = layout()->minimumSize().width();
    // Neither mode button is checked until here. Checking this one runs showSjtskFields through
    // the connection above; nobody outside can be listening to modeChanged yet.
    sjtskButton->setChecked(true);
    showSjtskFields();

    // DesignedHeight is 136 - 30 = 106 pixels; a larger font raises the minimum above that.
    setMinimumSize(contentRight(), std::max(DesignedHeight, layout()->minimumSize().height()));
    // With a fixed vertical policy the height follows sizeHint, which is the minimum size just
    // set; spare width is accepted, spare height is not.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InputPanelWidget::createFields()
{
    // The fields come first in the order of the Tab key, so that Tab from
    // the report reaches the first field of the mode; the choices follow.
    auto edit = [&](QLineEdit*& field, const char* name, int designedWidth, const char* sample) {
        // The field is a reference to the member pointer, so this fills the member itself.
        field = Named(new QLineEdit(this), name);
        SizeField(field, designedWidth, QString::fromUtf8(sample));
        connect(field, &QLineEdit::selectionChanged, this, &InputPanelWidget::fieldSelectionChanged);
    };
    edit(yEdit, "yEdit", 120, "-1 234 567,8901");
    edit(xEdit, "xEdit", 120, "-1 234 567,8901");
    // Latitude takes the same widths and samples as longitude, "180" included, so that degrees,
    // minutes and seconds line up in both rows.
    edit(latDegreesEdit, "latDegreesEdit", 30, "180");
    edit(latMinutesEdit, "latMinutesEdit", 38, "59");
    edit(latSecondsEdit, "latSecondsEdit", 70, "59,9999");
    edit(lonDegreesEdit, "lonDegreesEdit", 30, "180");
    edit(lonMinutesEdit, "lonMinutesEdit", 38, "59");
    edit(lonSecondsEdit, "lonSecondsEdit", 70, "59,9999");

    // The Tab key goes through the fields first, then the choices.
    QWidget::setTabOrder(yEdit, xEdit);
    // Each call puts its second widget right after its first, so the calls must run along the
    // chain. Tab skips hidden fields: from X it goes straight on to the choices in S-JTSK mode.
    QWidget::setTabOrder(xEdit, latDegreesEdit);
    QWidget::setTabOrder(latDegreesEdit, latMinutesEdit);
    QWidget::setTabOrder(latMinutesEdit, latSecondsEdit);
    QWidget::setTabOrder(latSecondsEdit, lonDegreesEdit);
    QWidget::setTabOrder(lonDegreesEdit, lonMinutesEdit);
    QWidget::setTabOrder(lonMinutesEdit, lonSecondsEdit);
}

void InputPanelWidget::createPointChoices()
{
    // A hemisphere: two radio buttons side by side in a frame of their own.
    const auto hemisphere = [this](QGroupBox*& group, const char* groupName, const QString& hint, const char* first,
                                   const char* firstName, const char* second, const char* secondName) {
        group = Named(new QGroupBox(this), groupName);
        SetHint(group, hint);
        // Radio buttons exclude each other among the children of one parent. Having the group as
        // parent keeps latitude, longitude and input mode independent of one another.
        auto* one = Named(new QRadioButton(QString::fromUtf8(first), group), firstName);
        auto* other = Named(new QRadioButton(QString::fromUtf8(second), group), secondName);
        // North and east are the state at the start.
        one->setChecked(true);
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(8, 4, 6, 4);
        row->setSpacing(8);
        row->addWidget(one);
        row->addWidget(other);
        // As designed, or as wide as both choices need, whichever is more:
        // a narrow window may not cut a choice off.
        group->setMinimumWidth(std::max(80, group->minimumSizeHint().width()));
        // Only the second button is kept in a member, since its state tells both: unchecked south
        // means north. The first one is reached by its object name.
        return other;
    };
    // The captions are Czech: "S" is north and "J" is south, "V" is east and "Z" is west.
    southButton = hemisphere(latHemisphereGroup, "latHemisphereGroup",
                             QStringLiteral("Zeměpisná šířka|Volba severní nebo jižní zemepisné šířky"), "S",
                             "northButton", "J", "southButton");
    westButton = hemisphere(lonHemisphereGroup, "lonHemisphereGroup",
                            QStringLiteral("Zeměpisná délka|Volba východní nebo západní zeměpisné délky"), "V",
                            "eastButton", "Z", "westButton");

    ferroCheck = Named(new QCheckBox(QStringLiteral("Ferro"), this), "ferroCheck");
    SetHint(ferroCheck, QStringLiteral(
                            "Základní poledník|Při zaškrtnutí je jako nulový poledník bráno Ferro (jinak Greenwitch)"));
}

void InputPanelWidget::createModeGroup()
{
    // The input mode: a group box with its title over the two choices.
    inputModeGroup = Named(new QGroupBox(QStringLiteral("Vstupní souřadnice:"), this), "inputModeGroup");
    sjtskButton = Named(new QRadioButton(QStringLiteral("S—JTSK"), inputModeGroup), "sjtskButton");
    SetHint(sjtskButton, QStringLiteral("S-JTSK|Vstupní souřadnice v systému S-JTSK"));
    geographicButton = Named(new QRadioButton(QStringLiteral("zeměpisné"), inputModeGroup), "geographicButton");
    geographicButton->setFont(kladomer::DesktopSansFont(11));
    SetHint(geographicButton,
            QStringLiteral("Zeměpisné souřadnice|Jako vstupní souřadnice se použijí souřadnice zeměpisné"));
    auto* modes = new QVBoxLayout(inputModeGroup);
    modes->setContentsMargins(16, 4, 8, 4);
    modes->setSpacing(4);
    modes->addWidget(sjtskButton);
    modes->addWidget(geographicButton);
    inputModeGroup->setMinimumWidth(145);
}

// The labels start empty; the slot of each mode writes their texts.
void InputPanelWidget::createLabels()
{
    firstNameLabel = Named(new QLabel(this), "firstNameLabel");
    firstSymbolLabel = Named(new QLabel(this), "firstSymbolLabel");
    secondNameLabel = Named(new QLabel(this), "secondNameLabel");
    secondSymbolLabel = Named(new QLabel(this), "secondSymbolLabel");
    for (QLabel* label : {firstNameLabel, firstSymbolLabel, secondNameLabel, secondSymbolLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    firstSymbolLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Y")) + 4);
    // Both symbols get the same minimum width, measured on "Y" with 4 pixels to spare.
    secondSymbolLabel->setMinimumWidth(firstSymbolLabel->minimumWidth());
}

void InputPanelWidget::layOut()
{
    // The point's two rows: name and symbol labels, the fields of the mode,
    // the hemisphere of each row, Ferro by the longitude.
    auto* coordinates = new QGridLayout;
    coordinates->setContentsMargins(0, 0, 0, 0);
    coordinates->setHorizontalSpacing(6);
    coordinates->setVerticalSpacing(1);
    const auto fieldRow = [](std::initializer_list<QLineEdit*> fields) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (QLineEdit* field : fields)
            row->addWidget(field);
        // The fields have fixed widths; the stretch takes up the rest of the cell and keeps them
        // at its left edge.
        row->addStretch(1);
        return row;
    };
    coordinates->addWidget(firstNameLabel, 0, 0);
    coordinates->addWidget(firstSymbolLabel, 0, 1);
    // The fields of both modes share one cell. Only one mode is visible at a time, and hidden
    // fields take no room.
    coordinates->addLayout(fieldRow({yEdit, latDegreesEdit, latMinutesEdit, latSecondsEdit}), 0, 2);
    coordinates->addWidget(latHemisphereGroup, 0, 3);
    coordinates->addWidget(secondNameLabel, 1, 0);
    coordinates->addWidget(secondSymbolLabel, 1, 1);
    coordinates->addLayout(fieldRow({xEdit, lonDegreesEdit, lonMinutesEdit, lonSecondsEdit}), 1, 2);
    coordinates->addWidget(lonHemisphereGroup, 1, 3);
    coordinates->addWidget(ferroCheck, 1, 4, Qt::AlignBottom);
    // The name labels keep their room in either mode, so that the fields do
    // not move when the mode changes.
    coordinates->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("šířka")) + 4);
    // The widths are already valid, as SizeField fixed them. The three geographic fields set the
    // column: 30 + 38 + 70 = 138 pixels as designed, against 120 for Y or X.
    coordinates->setColumnMinimumWidth(2, latDegreesEdit->width() + latMinutesEdit->width() + latSecondsEdit->width());
    // This column and the next are empty in S-JTSK mode; their minimum widths hold the room of the
    // hemispheres and Ferro.
    coordinates->setColumnMinimumWidth(3, 80);
    coordinates->setColumnMinimumWidth(4, ferroCheck->sizeHint().width());

    auto* point = new QHBoxLayout;
    point->setContentsMargins(0, 0, 0, 0);
    point->setSpacing(12);
    point->addWidget(inputModeGroup, 0, Qt::AlignTop);
    point->addLayout(coordinates);
    point->addStretch(1);

    // The series row below: the caption, then a box for each series.
    auto* seriesLabel = Named(new QLabel(QStringLiteral("Určit klad pro:"), this), "seriesLabel");
    auto* seriesRow = new QHBoxLayout;
    seriesRow->setContentsMargins(8, 0, 0, 0);
    seriesRow->setSpacing(8);
    seriesRow->addWidget(seriesLabel);
    for (const kladomer::SeriesRow& row : kladomer::SeriesTable) {
        const SeriesChoice& choice = SeriesChoiceOf(row.series);
        QCheckBox* box = Named(new QCheckBox(QString::fromUtf8(choice.boxCaption), this), choice.boxName);
        SetHint(box, QString::fromUtf8(choice.hint));
        // The pairs keep the order of SeriesTable, and series() and seriesCheck() work from this
        // list alone.
        seriesChecks.emplace_back(row.series, box);
        seriesRow->addWidget(box);
    }
    seriesRow->addStretch(1);

    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(0, 2, 8, 6);
    panel->setSpacing(4);
    panel->addLayout(point);
    // Any spare height goes between the point and the series row, which stays at the bottom.
    panel->addStretch(1);
    panel->addLayout(seriesRow);
}

QSize InputPanelWidget::sizeHint() const { return minimumSize(); }

// Copies the fields of both modes as typed, visible or not, so the reader has to go by the mode to
// know which texts count.
kladomer::InputPanel InputPanelWidget::read() const
{
    kladomer::InputPanel panel;
    panel.mode = mode();
    panel.yText = Text(yEdit);
    panel.xText = Text(xEdit);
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
    kladomer::SeriesSelection selection;
    for (const auto& [series, box] : seriesChecks)
        kladomer::Select(selection, series, box->isChecked());
    return selection;
}

kladomer::InputMode InputPanelWidget::mode() const
{
    // Anything but a checked S-JTSK button counts as geographic.
    return sjtskButton->isChecked() ? kladomer::InputMode::Sjtsk : kladomer::InputMode::Geographic;
}

// Checking one button unchecks the other, and the toggled signals do the rest. If the mode is
// already set, nothing is emitted and modeChanged stays silent.
void InputPanelWidget::setMode(kladomer::InputMode mode)
{
    (mode == kladomer::InputMode::Sjtsk ? sjtskButton : geographicButton)->setChecked(true);
}

QCheckBox* InputPanelWidget::seriesCheck(kladomer::SheetSeries series) const
{
    for (const auto& [boxSeries, box] : seriesChecks)
        if (boxSeries == series)
            return box;
    // A series without a box gets the first box, so callers can use the result without a null
    // test. This relies on the list not being empty.
    return seriesChecks.front().second;
}

bool InputPanelWidget::isSeriesTicked(kladomer::SheetSeries series) const
{
    return seriesCheck(series)->isChecked();
}

void InputPanelWidget::setSeriesTicked(kladomer::SheetSeries series, bool ticked)
{
    seriesCheck(series)->setChecked(ticked);
}

// The mode changes before the texts do, so a slot connected directly to modeChanged still reads
// the old Y and X.
void InputPanelWidget::setSjtskPoint(const QString& y, const QString& x)
{
    setMode(kladomer::InputMode::Sjtsk);
    yEdit->setText(y);
    xEdit->setText(x);
}

// Ignores the record's own mode and its Y and X texts. North and east need their buttons checked
// explicitly, because a checked radio button of an exclusive set cannot be switched off by
// setChecked(false).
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

// Includes the fields hidden at the moment, so a caller can set up all eight once and need not
// follow the mode.
QList<QLineEdit*> InputPanelWidget::fields() const
{
    return {yEdit, xEdit, latDegreesEdit, latMinutesEdit, latSecondsEdit, lonDegreesEdit, lonMinutesEdit,
            lonSecondsEdit};
}

// Measured once in the constructor, in the geographic mode; switching modes does not change it.
int InputPanelWidget::contentRight() const { return contentRight_; }

// ---------------------------------------------------------------------------
// The two input modes

void InputPanelWidget::showModeControls(bool geographic)
{
    yEdit->setVisible(!geographic);
    xEdit->setVisible(!geographic);
    // The casts give the list one element type, which the compiler could not deduce from the mixed
    // pointers.
    for (QWidget* control : {static_cast<QWidget*>(latDegreesEdit), static_cast<QWidget*>(latMinutesEdit),
                             static_cast<QWidget*>(latSecondsEdit), static_cast<QWidget*>(lonDegreesEdit),
                             static_cast<QWidget*>(lonMinutesEdit), static_cast<QWidget*>(lonSecondsEdit),
                             static_cast<QWidget*>(latHemisphereGroup), static_cast<QWidget*>(lonHemisphereGroup),
                             static_cast<QWidget*>(ferroCheck)})
        control->setVisible(geographic);
}

void InputPanelWidget::showSjtskFields()
{
    // A switch toggles both buttons, so this slot also runs when S-JTSK is being unchecked.
    // Without the test the old mode would be shown again and modeChanged emitted twice.
    if (!sjtskButton->isChecked())
        return;
    firstSymbolLabel->setText(QStringLiteral("Y"));
    secondSymbolLabel->setText(QStringLiteral("X"));
    firstNameLabel->setText(QString());
    secondNameLabel->setText(QString());
    showModeControls(false);
    // Emitted last, when labels and visibility already match the new mode.
    emit modeChanged();
}

void InputPanelWidget::showGeographicFields()
{
    // Same test as in showSjtskFields: only the button that became checked may act.
    if (!geographicButton->isChecked())
        return;
    firstSymbolLabel->setText(QStringLiteral("φ"));
    secondSymbolLabel->setText(QStringLiteral("λ"));
    firstNameLabel->setText(QStringLiteral("šířka"));
    secondNameLabel->setText(QStringLiteral("délka"));
    showModeControls(true);
    emit modeChanged();
}
