/*
 * Makes wrapping plain-text labels and recolours them through the label's own palette.
 */
#include "app/previewlabels.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

QLabel* MakePreviewLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // Text that looks like markup is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void ShowInReportColour(QLabel* label, kladomer::ReportColour colour)
{
    const kladomer::Rgb rgb = kladomer::ColourRgb(colour);
    QPalette palette = label->palette();
    // Without a colour group, setColor sets active, inactive and disabled alike.
    palette.setColor(QPalette::WindowText, QColor(rgb.r, rgb.g, rgb.b));
    label->setPalette(palette);
}
