// The main window's edit and view commands: the clipboard on the focused
// text field, selecting, deleting and clearing the report, word wrap, and
// showing or hiding the tool bar and the status bar.

#include "app/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

#include "app/findtextdialog.h"
#include "app/inputpanel.h"
#include "app/reportview.h"

// ---------------------------------------------------------------------------
// Edit and view commands

QWidget* MainWindow::focusedTextField() const
{
    QWidget* focused = focusWidget();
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

void MainWindow::updateEditActions()
{
    QWidget* target = focusedTextField();
    if (target && target == focusWidget())
        lastTextField_ = target;
    bool selection = false;
    if (auto* field = qobject_cast<QLineEdit*>(target))
        selection = field->hasSelectedText() || (field == heldSelection_.field && heldSelection_.length > 0);
    else if (target == report_)
        selection = report_->textCursor().hasSelection();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    bool undo = false;
    bool redo = false;
    if (auto* field = qobject_cast<QLineEdit*>(target)) {
        undo = field->isUndoAvailable();
        redo = field->isRedoAvailable();
    } else {
        undo = report_->document()->isUndoAvailable();
        redo = report_->document()->isRedoAvailable();
    }
    undoAction_->setEnabled(undo);
    redoAction_->setEnabled(redo);
    cutAction_->setEnabled(selection);
    copyAction_->setEnabled(selection);
    pasteAction_->setEnabled(target && clipboard && clipboard->hasText());
}

void MainWindow::restoreHeldSelection()
{
    if (heldSelection_.field && heldSelection_.length > 0 && !heldSelection_.field->hasSelectedText())
        heldSelection_.field->setSelection(heldSelection_.start, heldSelection_.length);
}

void MainWindow::undo()
{
    if (auto* field = qobject_cast<QLineEdit*>(focusedTextField()))
        field->undo();
    else
        report_->undo();
    updateEditActions();
}

void MainWindow::redo()
{
    if (auto* field = qobject_cast<QLineEdit*>(focusedTextField()))
        field->redo();
    else
        report_->redo();
    updateEditActions();
}

void MainWindow::cut()
{
    restoreHeldSelection();
    QWidget* target = focusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->cut();
    else if (target == report_)
        report_->cut();
    updateEditActions();
}

void MainWindow::copy()
{
    restoreHeldSelection();
    QWidget* target = focusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->copy();
    else if (target == report_)
        report_->copy();
    updateEditActions();
}

void MainWindow::paste()
{
    restoreHeldSelection();
    QWidget* target = focusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->paste();
    else if (target == report_)
        report_->paste();
    updateEditActions();
}

void MainWindow::selectAll() { report_->selectAll(); }

void MainWindow::deleteSelection()
{
    QTextCursor cursor = report_->textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        report_->setTextCursor(cursor);
    }
}

void MainWindow::clearReport()
{
    report_->clearLines();
    recordSheets(std::nullopt);
    updateEditActions();
}

void MainWindow::findInReport()
{
    if (!findTextDialog_) {
        findTextDialog_ = new FindTextDialog(report_, this);
        connect(findTextDialog_, &FindTextDialog::searched, this,
                [this](const QString& result) { statusBar()->showMessage(result, 10000); });
    }
    // The selected words of the report are the likely search.
    const QString selected = report_->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        findTextDialog_->setSearchText(selected);
    findTextDialog_->show();
    findTextDialog_->raise();
    findTextDialog_->activateWindow();
}

void MainWindow::findNextInReport()
{
    if (!findTextDialog_ || findTextDialog_->searchText().isEmpty())
        findInReport();
    else
        findTextDialog_->findNext();
}

void MainWindow::findPreviousInReport()
{
    if (!findTextDialog_ || findTextDialog_->searchText().isEmpty())
        findInReport();
    else
        findTextDialog_->findPrevious();
}

void MainWindow::toggleWordWrap()
{
    report_->setWordWrap(!report_->wordWrap());
    wordWrapAction_->setChecked(report_->wordWrap());
}

void MainWindow::toggleToolBar()
{
    // A hidden tool bar leaves its strip empty: the input panel and the
    // report keep their places.
    const bool show = toolBar_->isHidden();
    const int strip = show ? 0 : toolBar_->height();
    toolBar_->setVisible(show);
    centralWidget()->layout()->setContentsMargins(0, strip, 0, 0);
    toolBarAction_->setChecked(show);
}

void MainWindow::toggleStatusBar()
{
    // The window's layout gives the report the status bar's height and takes
    // it back, whatever was resized meanwhile.
    const bool show = statusBar()->isHidden();
    statusBar()->setVisible(show);
    statusBarAction_->setChecked(show);
}

