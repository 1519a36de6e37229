/*
 * Builds the labels and the button box of a previewing dialog. A new label starts out black
 * through ShowInReportColour, which can be called again later to recolour it in place.
 */
#include "app/previewlabels.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

QLabel* MakePreviewLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // Fixed as plain text, so that angle brackets in a line show as typed instead of being taken
    // for markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The lines are shown as the report shows them: on its white paper, so
    // that its inks read whatever the desktop's theme.
    label->setAutoFillBackground(true);
    label->setMargin(3);
    ShowInReportColour(label, kladomer::ReportColour::Black);
    return label;
}

void ShowInReportColour(QLabel* label, kladomer::ReportColour colour)
{
    const kladomer::Rgb rgb = kladomer::ColourRgb(colour);
    QPalette palette = label->palette();
    // A palette holds separate colours for each group, so a group left out would keep the theme's
    // colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, QColor(rgb.r, rgb.g, rgb.b));
        palette.setColor(group, QPalette::Window, Qt::white);
    }
    label->setPalette(palette);
}

QDialogButtonBox* MakeOkStornoButtons(QWidget* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // Only the caption changes: the button keeps its reject role, so the box still emits
    // rejected().
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    return buttons;
}
