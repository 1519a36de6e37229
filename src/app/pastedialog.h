#pragma once
// The dialog of the command "Vložit souřadnice…": one text field for a point
// as it is pasted from a GPS receiver, a phone, a web map (WGS 84) or a GIS
// (EPSG:5514).  The text is read as it is typed; below the field the dialog
// shows the understood point and its S-JTSK Y, X, or why the text is not
// understood.  OK is enabled only while the text is understood.

#include <QDialog>

#include "compute/transformedpoint.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class PasteDialog : public QDialog {
    Q_OBJECT
public:
    explicit PasteDialog(QWidget* parent = nullptr);

    /// The point as the last reading of the text gave it: the input panel in
    /// S-JTSK mode to 0.1 mm and the lines that go before its report.  Its
    /// `ok` is false while the text is not understood.
    const kladomer::TransformedInput& input() const { return input_; }

    QLineEdit* textEdit = nullptr;
    /// The understood point (the report's leading lines) or the reason.
    QLabel* readingLabel = nullptr;
    /// "S-JTSK: Y = …, X = …" of an understood point, otherwise empty.
    QLabel* planeLabel = nullptr;
    QDialogButtonBox* buttons = nullptr;

private slots:
    void readText();

private:
    kladomer::TransformedInput input_;
};
