/*
 * Searches the report for a typed text, forwards or backwards, and goes on from the other end when
 * nothing more is found. The report's own text cursor is the search position: a hit is set as its
 * selection, and the next search starts from there, or from wherever the user has clicked
 * meanwhile. The buttons and outside callers meet in find, which reports its outcome in the label
 * and through the `searched` signal.
 */
#include "app/findtextdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/screenfit.h"

FindTextDialog::FindTextDialog(QTextEdit* report, QWidget* parent) : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("findTextDialog"));
    setWindowTitle(QStringLiteral("Najít"));

    auto* prompt = new QLabel(QStringLiteral("&Hledat ve výpisu:"), this);
    textEdit_ = new QLineEdit(this);
    textEdit_->setObjectName(QStringLiteral("findTextEdit"));
    textEdit_->setMinimumWidth(260);
    prompt->setBuddy(textEdit_);
    resultLabel_ = new QLabel(this);
    resultLabel_->setObjectName(QStringLiteral("findResultLabel"));
    resultLabel_->setWordWrap(true);
    // The result quotes the searched text, so something like "<b>" must appear as typed and not be
    // taken for markup.
    resultLabel_->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(this);
    // The action role leaves the dialog open after a search; the reject role of the closing button
    // leads to reject().
    nextButton_ = buttons->addButton(QStringLiteral("Najít &další"), QDialogButtonBox::ActionRole);
    nextButton_->setObjectName(QStringLiteral("findNextButton"));
    previousButton_ = buttons->addButton(QStringLiteral("Najít &předchozí"), QDialogButtonBox::ActionRole);
    previousButton_->setObjectName(QStringLiteral("findPreviousButton"));
    QPushButton* close = buttons->addButton(QStringLiteral("Zavřít"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("findCloseButton"));
    // Enter in the text field thus finds the next place.
    nextButton_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(textEdit_);
    layout->addWidget(resultLabel_);
    layout->addWidget(buttons);

    kladomer::KeepInsideScreen(this);
    // Runs on each change of the text: an earlier result spoke of another text and is cleared. The
    // call at the end of the constructor disables both buttons for the empty field.
    const auto enable = [this] {
        const bool any = !textEdit_->text().isEmpty();
        nextButton_->setEnabled(any);
        previousButton_->setEnabled(any);
        resultLabel_->clear();
    };
    connect(textEdit_, &QLineEdit::textChanged, this, enable);
    connect(nextButton_, &QPushButton::clicked, this, &FindTextDialog::findNext);
    connect(previousButton_, &QPushButton::clicked, this, &FindTextDialog::findPrevious);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    enable();
}

QString FindTextDialog::searchText() const { return textEdit_->text(); }

void FindTextDialog::setSearchText(const QString& text)
{
    textEdit_->setText(text);
    // Selected whole, so that typing replaces the suggested text.
    textEdit_->selectAll();
}

bool FindTextDialog::findNext() { return find(false); }

bool FindTextDialog::findPrevious() { return find(true); }

bool FindTextDialog::find(bool backward)
{
    const QString text = searchText();
    // An empty text ends here without touching the label or sending the signal.
    if (text.isEmpty())
        return false;
    // No FindCaseSensitively: "praha" finds "Praha", "č" finds "Č".
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextDocument* document = report_->document();
    // A search starts past the cursor's selection, after it going forward and before it going
    // backward, so repeated calls step from hit to hit. In "Praha 7, Praha 8" with the cursor at
    // the start, "praha" selects 0 to 5, then 9 to 14.
    QTextCursor found = document->find(text, report_->textCursor(), flags);
    bool wrapped = false;
    // Second try from the far end over the whole text. In the example a third search finds nothing
    // after 14, starts again at 0 and selects 0 to 5. A sole occurrence that is already selected
    // is found again this way, and counts as wrapped.
    if (found.isNull()) {
        QTextCursor from(document);
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = document->find(text, from, flags);
        wrapped = !found.isNull();
    }
    // Stays empty for a hit without wrapping; the empty text then clears the label and is sent out
    // as well, so that receivers can drop an older message.
    QString result;
    if (found.isNull()) {
        result = QStringLiteral("Text „%1“ ve výpisu není.").arg(text);
    } else {
        // Setting the cursor selects the hit in the report, which makes it both visible to the
        // user and the start of the next search.
        report_->setTextCursor(found);
        report_->ensureCursorVisible();
        if (wrapped)
            result = backward ? QStringLiteral("Hledání pokračovalo od konce výpisu.")
                              : QStringLiteral("Hledání pokračovalo od začátku výpisu.");
    }
    resultLabel_->setText(result);
    emit searched(result);
    return !found.isNull();
}
