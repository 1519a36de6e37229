#include "app/pastedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "input/pastedpoint.h"
#include "platform/regional.h"
#include "report/numberformat.h"

namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

PasteDialog::PasteDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pasteDialog"));
    setWindowTitle(QStringLiteral("Vložit souřadnice"));

    auto* prompt = new QLabel(QStringLiteral("Souřadnice &WGS 84 (např. 50.0875N, 14.4214E) nebo EPSG:5514 (E N):"),
                              this);
    textEdit = new QLineEdit(this);
    textEdit->setObjectName(QStringLiteral("pasteTextEdit"));
    textEdit->setMinimumWidth(420);
    prompt->setBuddy(textEdit);
    readingLabel = new QLabel(this);
    readingLabel->setObjectName(QStringLiteral("pasteReadingLabel"));
    readingLabel->setWordWrap(true);
    readingLabel->setTextFormat(Qt::PlainText);
    readingLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    planeLabel = new QLabel(this);
    planeLabel->setObjectName(QStringLiteral("pastePlaneLabel"));
    planeLabel->setTextFormat(Qt::PlainText);
    planeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(textEdit);
    layout->addWidget(readingLabel);
    layout->addWidget(planeLabel);
    layout->addWidget(buttons);

    connect(textEdit, &QLineEdit::textChanged, this, &PasteDialog::readText);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    readText();
}

void PasteDialog::readText()
{
    const std::string text = textEdit->text().trimmed().toStdString();
    input_ = {};
    QString reading;
    QString plane;
    QPalette palette = this->palette();
    if (text.empty()) {
        reading = QStringLiteral("Vložte souřadnice bodu.");
    } else {
        const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
        const kladomer::PastedReading pasted = kladomer::ReadPastedText(text, separators);
        if (!pasted.point) {
            reading = FromUtf8(pasted.error);
        } else {
            input_ = kladomer::PreparePastedInput(*pasted.point, separators);
            if (!input_.ok) {
                reading = FromUtf8(input_.error);
            } else {
                QStringList lines;
                for (const kladomer::ReportLine& line : input_.leadingLines)
                    lines << FromUtf8(line.text);
                reading = lines.join(QLatin1Char('\n'));
                plane = QStringLiteral("S-JTSK: Y = %1 m, X = %2 m")
                            .arg(FromUtf8(input_.panel.editY), FromUtf8(input_.panel.editX));
            }
        }
        if (!input_.ok)
            palette.setColor(QPalette::WindowText, Qt::red);
    }
    readingLabel->setPalette(palette);
    readingLabel->setText(reading);
    planeLabel->setText(plane);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(input_.ok);
}
