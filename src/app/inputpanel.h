#pragma once
// The input panel of the main window: the fields of one point in either
// input mode (S-JTSK Y, X or latitude and longitude in degrees, minutes and
// seconds), the hemisphere and meridian choices and the series check boxes.
// The panel reads itself into the input record the compute command and the
// maps take.  Its controls stand on layouts in the order the window was
// designed with: the mode's group box, the two rows of the point with their
// hemispheres, the series row below; a larger font or scale gives them the
// room their texts need.

#include <array>
#include <utility>
#include <vector>

#include <QWidget>

#include "compute/compute.h"
#include "input/readinput.h"
#include "app/serieschoices.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class InputPanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit InputPanelWidget(QWidget* parent = nullptr);

    /// The fields as they stand, for the compute command and the maps.
    kladomer::InputPanel read() const;
    /// The ticked series.
    kladomer::SeriesSelection series() const;

    kladomer::InputMode mode() const;
    void setMode(kladomer::InputMode mode);
    /// The box of `series` ticked or not.
    bool isSeriesTicked(kladomer::SheetSeries series) const;
    void setSeriesTicked(kladomer::SheetSeries series, bool ticked);
    /// Switches to S-JTSK and puts a point into the Y and X fields.
    void setSjtskPoint(const QString& y, const QString& x);
    /// Switches to the geographic mode and puts the point's fields,
    /// hemispheres and meridian into the panel.
    void setGeographicPoint(const kladomer::InputPanel& point);

    /// The eight text fields, in both modes.
    QList<QLineEdit*> fields() const;
    /// The width the panel needs in its wider mode.
    int contentRight() const;
    QSize sizeHint() const override;

    /// Placed below a tool bar of this height, the controls stand where the
    /// window was designed to have them.
    static constexpr int DesignedToolBarHeight = 30;
    /// The panel's height as designed, from below the tool bar to the
    /// report's top; more where the font needs it.
    static constexpr int DesignedHeight = 136 - DesignedToolBarHeight;

signals:
    /// The selection in one of the text fields changed.
    void fieldSelectionChanged();
    void modeChanged();

private slots:
    void showSjtskFields();
    void showGeographicFields();

private:
    /// The eight text fields, in the Tab key's order.
    void createFields();
    /// The hemispheres of the latitude and the longitude, and Ferro.
    void createPointChoices();
    /// The input mode: a group box with its title over the two choices.
    void createModeGroup();
    void createLabels();
    /// The point's rows right of the mode, the series row below them.
    void layOut();

    QGroupBox* inputModeGroup = nullptr;
    QRadioButton* sjtskButton = nullptr;
    QRadioButton* geographicButton = nullptr;
    QLabel* firstNameLabel = nullptr;
    QLabel* firstSymbolLabel = nullptr;
    QLabel* secondNameLabel = nullptr;
    QLabel* secondSymbolLabel = nullptr;
    QLineEdit* yEdit = nullptr;
    QLineEdit* xEdit = nullptr;
    QLineEdit* latDegreesEdit = nullptr;
    QLineEdit* latMinutesEdit = nullptr;
    QLineEdit* latSecondsEdit = nullptr;
    QLineEdit* lonDegreesEdit = nullptr;
    QLineEdit* lonMinutesEdit = nullptr;
    QLineEdit* lonSecondsEdit = nullptr;
    QGroupBox* latHemisphereGroup = nullptr;
    QRadioButton* southButton = nullptr;
    QGroupBox* lonHemisphereGroup = nullptr;
    QRadioButton* westButton = nullptr;
    QCheckBox* ferroCheck = nullptr;
    /// The series boxes in the order of the report.
    std::vector<std::pair<kladomer::SheetSeries, QCheckBox*>> seriesChecks;
    QCheckBox* seriesCheck(kladomer::SheetSeries series) const;
    int contentRight_ = 0;
    void showModeControls(bool geographic);
};
