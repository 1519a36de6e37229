/*
 * Reads a sheet designation while it is typed and shows what it stands for. Each change of the
 * field runs readText, which parses the text, stores the result in sheets_, fills the two labels
 * and sets the OK button, then calls fitToText to make room for them. sheets_ is what the caller
 * takes after OK; it is refilled from scratch on each reading, so it matches the text in the
 * field.
 */
#include "app/findsheetdialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/previewlabels.h"
#include "app/windowfeedback.h"
#include "platform/regional.h"
#include "platform/screenfit.h"
#include "report/report.h"
#include "series/sheetname.h"

namespace {

/// A report line as a label shows it: the tabs of its columns as blanks.
QString Shown(const std::string& line) { return FromUtf8(line).replace(QLatin1Char('\t'), QStringLiteral("   ")).trimmed(); }

} // namespace

FindSheetDialog::FindSheetDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("findSheetDialog"));
    setWindowTitle(QStringLiteral("Najít list"));

    auto* prompt = new QLabel(QStringLiteral("&Označení listu (např. Praha 7-1/41, M-33-65-D-b-3, DCCL-ML, 1425):"),
                              this);
    prompt->setObjectName(QStringLiteral("sheetPromptLabel"));
    prompt->setWordWrap(true);
    textEdit_ = new QLineEdit(this);
    textEdit_->setObjectName(QStringLiteral("sheetNameEdit"));
    textEdit_->setMinimumWidth(460);
    // The buddy makes the prompt's Alt key move the focus to the field.
    prompt->setBuddy(textEdit_);
    headingLabel_ = MakePreviewLabel(QStringLiteral("sheetHeadingLabel"), this);
    ShowInReportColour(headingLabel_, kladomer::ReportColour::Green);
    previewLabel_ = MakePreviewLabel(QStringLiteral("sheetPreviewLabel"), this);
    buttons_ = MakeOkStornoButtons(this);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* line : std::initializer_list<QWidget*>{prompt, textEdit_, headingLabel_, previewLabel_})
        layout->addWidget(line);
    // The dialog does not shrink by itself after a long text, so spare height is gathered here,
    // between the preview and the buttons.
    layout->addStretch(1);
    layout->addWidget(buttons_);

    kladomer::KeepInsideScreen(this);
    connect(textEdit_, &QLineEdit::textChanged, this, &FindSheetDialog::readText);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Reads the still empty field once, so that the hint stands there and OK is disabled before
    // anything is typed. It uses the labels and buttons, so it has to follow their creation.
    readText();
}

// Trimming makes a text of blanks count as empty: it gets the hint, not an error.
std::string FindSheetDialog::sheetText() const { return textEdit_->text().trimmed().toStdString(); }

void FindSheetDialog::readText()
{
    const std::string text = sheetText();
    // Cleared before parsing, so an empty or unreadable text leaves no sheets of an earlier
    // reading behind.
    sheets_.clear();
    QString heading;
    QStringList lines;
    kladomer::ReportColour colour = kladomer::ReportColour::Black;
    if (text.empty()) {
        lines << QStringLiteral("Napište označení listu.");
    } else {
        const kladomer::SheetNameReading reading = kladomer::ReadSheetName(text);
        if (reading.sheets.empty()) {
            lines << FromUtf8(reading.error);
            colour = kladomer::ReportColour::Red;
        } else {
            sheets_ = reading.sheets;
            const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
            // One heading serves all the lines and comes from the first sheet; front() is valid
            // because this branch has at least one.
            heading = FromUtf8(kladomer::SeriesHeading(sheets_.front().series));
            for (const kladomer::SheetCell& cell : sheets_)
                lines << Shown(kladomer::SheetLineOf(cell, separators).text);
        }
    }
    headingLabel_->setText(heading);
    // Hidden when empty, so that it takes no room in the layout.
    headingLabel_->setVisible(!heading.isEmpty());
    // A sheet's line stays one line, as in the report, where the screen has
    // room for it; a reason wraps, and so does a line wider than the screen.
    previewLabel_->setWordWrap(false);
    previewLabel_->setText(lines.join(QLatin1Char('\n')));
    const int room = kladomer::ClientRoomOnScreen(this).width() - layout()->contentsMargins().left()
                     - layout()->contentsMargins().right();
    // The size hint is the full line width only because wrapping was switched off before the text
    // was set. With a room of 978 pixels a line of 600 stays whole and one of 1200 wraps.
    previewLabel_->setWordWrap(sheets_.empty() || previewLabel_->sizeHint().width() > room);
    ShowInReportColour(previewLabel_, colour);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!sheets_.empty());
    // Comes last, since it measures the texts, wrapping and visibility set above.
    fitToText();
}

void FindSheetDialog::fitToText()
{
    // The dialog grows to show its texts whole, and never shrinks under the
    // user's hands while they type.
    QLayout* box = layout();
    // Drops the sizes the layout remembers, which belong to the previous texts.
    box->invalidate();
    box->activate();
    const int widest = kladomer::ClientRoomOnScreen(this).width();
    // On a screen with room for 1280, a dialog 500 wide whose texts need 700 becomes 700; if they
    // need 1500 it stops at 1280, and if they need 300 it stays at 500.
    const int width = std::min(widest, std::max(this->width(), box->totalMinimumSize().width()));
    // A wrapped label's height depends on its width, so the width has to be settled first.
    const int height = box->hasHeightForWidth() ? box->totalHeightForWidth(width) : box->totalMinimumSize().height();
    setMinimumSize(box->totalMinimumSize().width(), height);
    // The minimum size may fall again with a shorter text, but the dialog is resized only when it
    // is too small in one direction.
    if (this->width() < width || this->height() < height)
        resize(width, std::max(this->height(), height));
}
