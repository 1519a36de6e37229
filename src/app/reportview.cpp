#include "app/reportview.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "document/reportcolumns.h"
#include "document/runstarts.h"
#include "platform/appearance.h"

// Every line of the report is one paragraph.  An empty document holds one
// empty paragraph, which the first appended line fills; appending is an
// insertion at the end of the document, which costs the same however long
// the report is.

namespace {

QColor ToQColor(kladomer::ReportColour colour)
{
    const kladomer::Rgb rgb = kladomer::ColourRgb(colour);
    return QColor(rgb.r, rgb.g, rgb.b);
}

QTextCharFormat LineFormat(kladomer::ReportColour colour)
{
    QTextCharFormat format;
    format.setForeground(ToQColor(colour));
    return format;
}

} // namespace

ReportView::ReportView(QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("report"));
    setFont(kladomer::DesktopSansFont(13));
    document()->setDefaultFont(font());
    // Typing, pasting, the Clear command and each compute run (one edit
    // block) are steps of the undo history.
    setUndoRedoEnabled(true);
    // Tabs the user types step by the report's tab distance; the program's
    // own lines get the stops that line their columns up.
    setTabStopDistance(kladomer::ReportTabDistance(*document()));
    setAcceptRichText(true);
    // Tab and Shift+Tab move the focus on to the window's other controls, as
    // in any dialog-like window; the report's lines keep the tabs the program
    // writes, and a tab can still be pasted into it.
    setTabChangesFocus(true);
    setWordWrap(false);
    setTextColor(Qt::black);
    usePaperColours();
    connect(document(), &QTextDocument::modificationChanged, this, &ReportView::modifiedChanged);
}

void ReportView::usePaperColours()
{
    // Only the ground and the ink of the text area: the frame, the scroll
    // bars and the selection keep the desktop's look.
    QPalette paper = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paper.setColor(group, QPalette::Base, Qt::white);
        paper.setColor(group, QPalette::Text, Qt::black);
        paper.setColor(group, QPalette::PlaceholderText, Qt::darkGray);
    }
    setPalette(paper);
    viewport()->setAutoFillBackground(true);
}

void ReportView::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    // A desktop that changes its theme while the program runs hands every
    // widget its new palette; the report stays paper.
    if (event->type() == QEvent::PaletteChange && palette().color(QPalette::Base) != Qt::white)
        usePaperColours();
}

void ReportView::scrollLineToTop(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    // Laying out the whole report first brings the scroll bar's range up to
    // date with the lines just appended.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    layout->documentSize();
    const int top = int(layout->blockBoundingRect(block).top());
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::min(top, bar->maximum()));
}

void ReportView::AppendLine(std::string_view text, kladomer::ReportColour colour)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const bool startsReport = document()->isEmpty() && !emptyLineHeld_;
    if (!startsReport)
        cursor.insertBlock(QTextBlockFormat(), LineFormat(colour));
    const QTextCharFormat format = LineFormat(colour);
    cursor.setBlockCharFormat(format);
    cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())), format);
    kladomer::MarkAppendedLine(cursor, opensRun_);
    opensRun_ = false;
    cursor.endEditBlock();
    emptyLineHeld_ = startsReport && text.empty();
    if (batches_ == 0)
        kladomer::LineUpColumns(*document(), document()->blockCount() - 1);
}

void ReportView::BeginRun() { opensRun_ = true; }

ReportView::Batch::Batch(ReportView& report)
    : report_(report), firstBlock_(report.document()->blockCount() - 1), cursor_(report.document()),
      wasModified_(report.document()->isModified()), characters_(report.document()->characterCount())
{
    ++report_.batches_;
    watch_ = QObject::connect(report.document(), &QTextDocument::contentsChange,
                              [this](int, int removed, int added) { changed_ |= removed > 0 || added > 0; });
    cursor_.beginEditBlock();
}

ReportView::Batch::~Batch()
{
    // Inside the edit block the document reports no change yet; the run
    // appended lines when the document grew.  Their columns are lined up in
    // the same change, so that the report is laid out once.
    if (--report_.batches_ == 0 && cursor_.document()->characterCount() != characters_)
        kladomer::LineUpColumns(*cursor_.document(), firstBlock_);
    cursor_.endEditBlock();
    QObject::disconnect(watch_);
    if (!changed_ && !wasModified_)
        cursor_.document()->setModified(false);
}

void ReportView::Clear()
{
    clear();
    document()->clearUndoRedoStacks();
    emptyLineHeld_ = false;
    setCurrentCharFormat(LineFormat(kladomer::ReportColour::Black));
    setModified(false);
    // QTextEdit::clear() clears the flag with the document's signals
    // blocked.
    emit modifiedChanged(false);
}

void ReportView::clearLines()
{
    if (document()->isEmpty() && !emptyLineHeld_)
        return;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(LineFormat(kladomer::ReportColour::Black));
    cursor.endEditBlock();
    emptyLineHeld_ = false;
    setCurrentCharFormat(LineFormat(kladomer::ReportColour::Black));
    // The held empty line was a line too: its removal is a change.
    setModified(true);
}

void ReportView::undo()
{
    QTextEdit::undo();
    forgetHeldEmptyLine();
    emit historyMoved();
}

void ReportView::redo()
{
    QTextEdit::redo();
    forgetHeldEmptyLine();
    emit historyMoved();
}

void ReportView::keyPressEvent(QKeyEvent* event)
{
    // The keys go the same way as the commands, which keep the held empty
    // line right.
    if (event->matches(QKeySequence::Undo)) {
        undo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)
        || event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
        redo();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ReportView::forgetHeldEmptyLine()
{
    // What the history brings back is text; an empty report it leaves is
    // the place of the next line.
    emptyLineHeld_ = false;
}

bool ReportView::isModified() const { return document()->isModified(); }

void ReportView::setModified(bool modified) { document()->setModified(modified); }

bool ReportView::wordWrap() const { return lineWrapMode() != QTextEdit::NoWrap; }

void ReportView::setWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}
