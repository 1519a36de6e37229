#pragma once
// The dialog of the command "Najít list…": one text field for a sheet's
// designation of any series, as the report writes it or as people type it
// ("Praha 7-1/41", "M-33-65-D-b-3", "743,75-1044,00", "DCCL-ML", "1425").
// The text is read as it is typed; below the field the dialog shows the
// heading and the line the report will get for each sheet the text names,
// in the report's colours, or why the text names none.  OK is enabled only
// while the text names a sheet.

#include <string>
#include <vector>

#include <QDialog>

#include "series/sheets.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class FindSheetDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindSheetDialog(QWidget* parent = nullptr);

    /// The designation as typed, without blanks around it.
    std::string sheetText() const;
    /// The sheets the text names as last read; empty while it names none.
    const std::vector<kladomer::SheetCell>& sheets() const { return sheets_; }

private slots:
    void readText();

private:
    void fitToText();

    QLineEdit* textEdit_ = nullptr;
    /// The green heading of the series of the sheets named.
    QLabel* headingLabel_ = nullptr;
    /// Each named sheet's line in black, or the reason in red.
    QLabel* previewLabel_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    std::vector<kladomer::SheetCell> sheets_;
};
