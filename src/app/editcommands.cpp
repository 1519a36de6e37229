/*
 * Runs the edit commands on a text field of the input panel or on the report, and keeps the menu
 * items enabled to match. Signals of the fields, the report, the application's focus and the
 * clipboard lead to updateActions, which asks focusedTextField for the target; act asks it again
 * when a command runs, so items and commands agree on the target. While the menu bar has the
 * focus, lastTextField_ stands in for the target and heldSelection_ for its selection; eventFilter
 * fills and empties the latter. Searching is handed to a FindTextDialog made on first use.
 */
#include "app/editcommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>

#include "app/findtextdialog.h"
#include "app/inputpanel.h"
#include "app/reportview.h"

// The base gets no parent, so whoever makes this object also ends its life. The pointers in
// `actions` are used without a null check and must be set before the first update. Nothing is
// updated here: the items keep their state until one of these signals arrives or updateActions is
// called.
EditCommands::EditCommands(QMainWindow* window, InputPanelWidget* panel, ReportView* report, EditActions actions)
    : window_(window), panel_(panel), report_(report), actions_(actions)
{
    connect(panel_, &InputPanelWidget::fieldSelectionChanged, this, &EditCommands::updateActions);
    connect(report_, &QTextEdit::selectionChanged, this, &EditCommands::updateActions);
    connect(report_, &QTextEdit::undoAvailable, this, &EditCommands::updateActions);
    connect(report_, &QTextEdit::redoAvailable, this, &EditCommands::updateActions);
    for (QLineEdit* field : panel_->fields()) {
        // QLineEdit has no signal for its undo history as QTextEdit has; a change of its text is
        // the sign that Undo or Redo may have changed.
        connect(field, &QLineEdit::textChanged, this, &EditCommands::updateActions);
        field->installEventFilter(this);
    }
    connect(qApp, &QApplication::focusChanged, this, &EditCommands::updateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &EditCommands::updateActions);
}

QWidget* EditCommands::focusedTextField() const
{
    // The window's own focus widget, not the application's: it stays the same while another
    // window, such as the find dialog, is active, so the target is kept.
    QWidget* focused = window_->focusWidget();
    if (focused == report_)
        return report_;
    for (QLineEdit* field : panel_->fields())
        if (focused == field)
            return field;
    // A menu opened with the keyboard (Alt, or a menu's Alt key) gives the
    // focus to the menu bar while it is open; the commands still act on the
    // field the user was in, which gets the focus back when the menu closes.
    if (qobject_cast<QMenuBar*>(focused) && lastTextField_ && lastTextField_->isVisible())
        return lastTextField_;
    return nullptr;
}

void EditCommands::updateActions()
{
    // A null target leaves the remembered field as it is.
    QWidget* target = focusedTextField();
    if (target && target == window_->focusWidget())
        lastTextField_ = target;
    // A selection held for the menu counts as one, or Cut and Copy would turn grey just when the
    // menu opened with the keyboard shows them.
    bool selection = false;
    if (auto* field = qobject_cast<QLineEdit*>(target))
        selection = field->hasSelectedText() || (field == heldSelection_.field && heldSelection_.length > 0);
    else if (target == report_)
        selection = report_->textCursor().hasSelection();
    // The clipboard may give no data object at all, hence the null check before hasText below.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    bool undo = false;
    bool redo = false;
    // With neither an input field nor the report as target, the history shown is the report's,
    // because undo() and redo() then act on the report too.
    if (auto* field = qobject_cast<QLineEdit*>(target)) {
        undo = field->isUndoAvailable();
        redo = field->isRedoAvailable();
    } else {
        undo = report_->document()->isUndoAvailable();
        redo = report_->document()->isRedoAvailable();
    }
    actions_.undo->setEnabled(undo);
    actions_.redo->setEnabled(redo);
    actions_.cut->setEnabled(selection);
    actions_.copy->setEnabled(selection);
    actions_.paste->setEnabled(target && clipboard && clipboard->hasText());
}

// Installed on the panel's fields. A filter runs before the field handles the event itself, so on
// focus out the selection can still be read. It returns false throughout, so the field goes on to
// handle its focus as usual.
bool EditCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (field && event->type() == QEvent::FocusOut) {
            // Losing the focus for whatever reason drops an older held selection; a new one is
            // kept only when the menu bar takes the focus. With "aha" selected in "Praha" the held
            // start is 2 and the length 3.
            heldSelection_ = {};
            if (reason == Qt::MenuBarFocusReason && field->hasSelectedText())
                heldSelection_ = {field, field->selectionStart(), int(field->selectedText().size())};
        } else if (field && reason == Qt::MenuBarFocusReason) {
            // Back from the menu bar: the field shows its selection again.
            restoreHeldSelection();
            // Once given back, the selection is forgotten, so that a later command cannot bring it
            // up again over newer text.
            heldSelection_ = {};
        }
    }
    return false;
}

// Does nothing when the field is gone, when nothing is held or when the field has a selection of
// its own, so the commands may call it without checking first.
void EditCommands::restoreHeldSelection()
{
    if (heldSelection_.field && heldSelection_.length > 0 && !heldSelection_.field->hasSelectedText())
        heldSelection_.field->setSelection(heldSelection_.start, heldSelection_.length);
}

// Plain function pointers, so the lambdas passed in can capture nothing and get their target as
// the argument. With no target the command is dropped unless `reportWithoutFocus` is set.
void EditCommands::act(void (*onField)(QLineEdit&), void (*onReport)(ReportView&), bool reportWithoutFocus)
{
    QWidget* target = focusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        onField(*field);
    else if (target == report_ || reportWithoutFocus)
        onReport(*report_);
    updateActions();
}

// Undo and Redo act on the report also while no text field has the focus.
void EditCommands::undo()
{
    act([](QLineEdit& field) { field.undo(); }, [](ReportView& report) { report.undo(); }, true);
}

void EditCommands::redo()
{
    act([](QLineEdit& field) { field.redo(); }, [](ReportView& report) { report.redo(); }, true);
}

// The clipboard commands chosen from a menu opened with the keyboard act on
// the selection the field had before the menu took the focus.
void EditCommands::cut()
{
    // Must come before act: a field cuts only what is selected at that moment.
    restoreHeldSelection();
    act([](QLineEdit& field) { field.cut(); }, [](ReportView& report) { report.cut(); }, false);
}

void EditCommands::copy()
{
    restoreHeldSelection();
    act([](QLineEdit& field) { field.copy(); }, [](ReportView& report) { report.copy(); }, false);
}

void EditCommands::paste()
{
    // With the selection back, the pasted text replaces it instead of being put in beside it.
    restoreHeldSelection();
    act([](QLineEdit& field) { field.paste(); }, [](ReportView& report) { report.paste(); }, false);
}

// Takes the report whatever has the focus; its selectionChanged signal then updates the items.
void EditCommands::selectAll() { report_->selectAll(); }

void EditCommands::deleteSelection()
{
    // textCursor() gives a copy, so the changed cursor has to be set back on the report. Unlike
    // cut(), this leaves the clipboard alone.
    QTextCursor cursor = report_->textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        report_->setTextCursor(cursor);
    }
}

void EditCommands::clearReport()
{
    report_->clearLines();
    emit reportCleared();
    updateActions();
}

void EditCommands::find()
{
    // Made once and then reused, so its search text lasts between uses and `searched` is connected
    // a single time. The window is its parent and deletes it.
    if (!findTextDialog_) {
        findTextDialog_ = new FindTextDialog(report_, window_);
        connect(findTextDialog_, &FindTextDialog::searched, this, &EditCommands::searched);
    }
    // The selected words of the report are the likely search.
    const QString selected = report_->textCursor().selectedText();
    // selectedText() marks a line break with the paragraph separator. The search works within one
    // paragraph, so a selection over several lines could never be found; the dialog then keeps its
    // former text.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        findTextDialog_->setSearchText(selected);
    findTextDialog_->show();
    findTextDialog_->raise();
    findTextDialog_->activateWindow();
}

// Without a text to look for this opens the dialog and does not search yet; the next call does,
// once the field is filled.
void EditCommands::findNext()
{
    if (!findTextDialog_ || findTextDialog_->searchText().isEmpty())
        find();
    else
        findTextDialog_->findNext();
}

void EditCommands::findPrevious()
{
    if (!findTextDialog_ || findTextDialog_->searchText().isEmpty())
        find();
    else
        findTextDialog_->findPrevious();
}

void EditCommands::toggleWordWrap()
{
    // The tick is set from the report's state afterwards, so the two agree even if the item has
    // already ticked itself when clicked.
    report_->setWordWrap(!report_->wordWrap());
    actions_.wordWrap->setChecked(report_->wordWrap());
}
