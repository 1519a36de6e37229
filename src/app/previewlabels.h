#pragma once
// The preview lines of the dialogs that show a report line before it is
// written (the pasted point, the found sheet): labels that wrap at word
// boundaries and take the colour of the report line they show.

#include <QString>

#include "report/report.h"

class QDialogButtonBox;
class QLabel;
class QWidget;

/// A plain-text label that wraps its text and can be selected with the
/// mouse, black on the report's white paper.
QLabel* MakePreviewLabel(const QString& objectName, QWidget* parent);

/// `label` in the colour of a report line on white, in every state of the
/// window (active, inactive, disabled), whatever the desktop's palette.
void ShowInReportColour(QLabel* label, kladomer::ReportColour colour);

/// The OK and "Storno" buttons of a dialog that previews what it will write.
QDialogButtonBox* MakeOkStornoButtons(QWidget* dialog);
