#pragma once
// The dialog of the command "Vložit souřadnice…": one text field for a point
// as it is pasted from a GPS receiver, a phone, a web map (WGS 84) or a GIS
// (EPSG:5514).  It opens with the clipboard's text.  The text is read as it
// is typed; below the field the dialog shows the understood point and its
// S-JTSK Y, X (for a point outside the window of S-JTSK its WGS 84 and
// Bessel latitude and longitude), or why the text is not understood.  OK is enabled only while the text is understood.

#include <string>

#include <QDialog>

#include "compute/transformedpoint.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

/// An angle in the three fields of the geographic panel.
struct DmsFields {
    std::string degrees;
    std::string minutes;
    std::string seconds;
};

/// Decimal degrees as typed in the locale's format ("48,857537627158") in
/// whole degrees, whole minutes and seconds to 1e-8″ without trailing
/// zeros ("48", "51", "27,13545857"), the sign dropped (the hemisphere
/// buttons carry it).
DmsFields DecimalDegreesAsDms(const std::string& degrees, const kladomer::RegionalSeparators& separators);

class PasteDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasteDialog(QWidget* parent = nullptr);

    /// The point as the last reading of the text gave it: the input panel in
    /// S-JTSK mode to 0.1 mm and the lines that go before its report.  Its
    /// `ok` is false while the text is not understood.
    const kladomer::TransformedInput& input() const { return input_; }

protected:
    /// A narrower dialog needs more lines for the same text.
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void readText();

private:
    /// Reads the pasted text into the point the panel will take; the lines
    /// the report will begin with, or the reason the text is no point.
    std::vector<kladomer::ReportLine> readPoint(const std::string& text, const kladomer::RegionalSeparators& separators);
    /// Turns the panel's point outside the window of S-JTSK into degrees,
    /// minutes and seconds; the lines that say where it lies.
    QString takeOutsidePoint(const kladomer::RegionalSeparators& separators);
    /// The reading, the notes and the plane lines under the field.
    void showPreview(const std::vector<kladomer::ReportLine>& lines, const QString& plane);
    /// The dialog at least as tall as its texts need at its width, and
    /// taller when it was not before: word-wrapped labels take the height
    /// their text needs at the width they get.
    void fitToText();

    QLineEdit* textEdit_ = nullptr;
    /// The understood point (the first of the report's leading lines, in
    /// its colour) or the reason, in red.
    QLabel* readingLabel_ = nullptr;
    /// The leading lines after the first (the red line of a point outside
    /// the transformation's area), each in its colour; hidden when none.
    QLabel* noteLabel_ = nullptr;
    /// "S-JTSK: Y = …, X = …" of an understood point, otherwise empty.
    QLabel* planeLabel_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    kladomer::TransformedInput input_;
};
