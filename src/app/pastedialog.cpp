/*
 * Turns one line of pasted text into a prepared input point, previewing the result while the user
 * types. Each edit runs readText, which rebuilds input_ from scratch, fills the three preview
 * labels from it and lets OK follow input_.ok. It ends in fitToText, because the new texts can
 * wrap to a different height. The caller takes the point from input_ after the dialog closes, so
 * nothing is parsed again on accept.
 */
#include "app/pastedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "input/pastedpoint.h"
#include "app/previewlabels.h"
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
    textEdit_ = new QLineEdit(this);
    textEdit_->setObjectName(QStringLiteral("pasteTextEdit"));
    textEdit_->setMinimumWidth(420);
    prompt->setObjectName(QStringLiteral("pastePromptLabel"));
    prompt->setWordWrap(true);
    prompt->setBuddy(textEdit_);
    readingLabel_ = MakePreviewLabel(QStringLiteral("pasteReadingLabel"), this);
    noteLabel_ = MakePreviewLabel(QStringLiteral("pasteNoteLabel"), this);
    planeLabel_ = MakePreviewLabel(QStringLiteral("pastePlaneLabel"), this);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(textEdit_);
    layout->addWidget(readingLabel_);
    layout->addWidget(noteLabel_);
    layout->addWidget(planeLabel_);
    layout->addWidget(buttons_);

    connect(textEdit_, &QLineEdit::textChanged, this, &PasteDialog::readText);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No textChanged has come for the empty field yet, so this first call writes the opening
    // prompt and sets OK. It needs every label and the button box to exist.
    readText();
}

void PasteDialog::readText()
{
    const std::string text = textEdit_->text().trimmed().toStdString();
    // The empty and unreadable branches never assign input_, so without this reset they would keep
    // the point of the previous text.
    input_ = {};
    std::vector<kladomer::ReportLine> lines;
    QString plane;
    if (text.empty()) {
        lines.push_back({"Vložte souřadnice bodu.", kladomer::ReportColour::Black});
    } else {
        const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
        const kladomer::PastedReading pasted = kladomer::ReadPastedText(text, separators);
        if (!pasted.point) {
            lines.push_back({pasted.error, kladomer::ReportColour::Red});
        } else {
            input_ = kladomer::PreparePastedInput(*pasted.point, separators);
            if (!input_.ok) {
                lines.push_back({input_.error, kladomer::ReportColour::Red});
            } else {
                lines = input_.leadingLines;
                plane = QStringLiteral("S-JTSK: Y = %1 m, X = %2 m")
                            .arg(FromUtf8(input_.panel.editY), FromUtf8(input_.panel.editX));
            }
        }
    }
    // The lines as the report will show them: the first under the field,
    // the others (a red warning) under it, each in the report's colour.
    readingLabel_->setText(lines.empty() ? QString() : FromUtf8(lines.front().text));
    ShowInReportColour(readingLabel_, lines.empty() ? kladomer::ReportColour::Black : lines.front().colour);
    QStringList notes;
    kladomer::ReportColour noteColour = kladomer::ReportColour::Black;
    // With three lines, the first is in readingLabel_ and the other two are joined here, both in
    // the colour of the third.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        notes << FromUtf8(lines[i].text);
        noteColour = lines[i].colour;
    }
    noteLabel_->setText(notes.join(QLatin1Char('\n')));
    ShowInReportColour(noteLabel_, noteColour);
    // A hidden label takes no room in the layout, so this must precede fitToText.
    noteLabel_->setVisible(!notes.isEmpty());
    planeLabel_->setText(plane);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(input_.ok);
    fitToText();
}

void PasteDialog::fitToText()
{
    // Drops the cached size hints and lays out at once, so that the height below is measured for
    // the texts just set.
    QLayout* box = layout();
    box->invalidate();
    box->activate();
    const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width()) : box->totalMinimumSize().height();
    // The minimum follows the text both ways, but the window only grows: at height 200, a need of
    // 220 enlarges it, and a later need of 180 leaves it at 220.
    setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}

void PasteDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A new width rewraps the labels. The resize in fitToText keeps the width, so this test also
    // stops the two from calling each other again.
    if (event->oldSize().width() != event->size().width())
        fitToText();
}
