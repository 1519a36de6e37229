// The main window's edit and view commands: the clipboard on the focused
// text field, selecting, deleting and clearing the report, word wrap, and
// showing or hiding the tool bar and the status bar.

#include "app/mainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>

#include "app/reportview.h"

// ---------------------------------------------------------------------------
// Edit and view commands

QWidget* MainWindow::focusedTextField() const
{
    QWidget* focused = focusWidget();
    if (focused == report)
        return report;
    for (QLineEdit* field : {yEdit, xEdit, latDegreesEdit, latMinutesEdit, latSecondsEdit, lonDegreesEdit, lonMinutesEdit, lonSecondsEdit})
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
    else if (target == report)
        selection = report->textCursor().hasSelection();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    cutAction->setEnabled(selection);
    copyAction->setEnabled(selection);
    pasteAction->setEnabled(target && clipboard && clipboard->hasText());
}

void MainWindow::restoreHeldSelection()
{
    if (heldSelection_.field && heldSelection_.length > 0 && !heldSelection_.field->hasSelectedText())
        heldSelection_.field->setSelection(heldSelection_.start, heldSelection_.length);
}

void MainWindow::cut()
{
    restoreHeldSelection();
    QWidget* target = focusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->cut();
    else if (target == report)
        report->cut();
    updateEditActions();
}

void MainWindow::copy()
{
    restoreHeldSelection();
    QWidget* target = focusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->copy();
    else if (target == report)
        report->copy();
    updateEditActions();
}

void MainWindow::paste()
{
    restoreHeldSelection();
    QWidget* target = focusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->paste();
    else if (target == report)
        report->paste();
    updateEditActions();
}

void MainWindow::selectAll() { report->selectAll(); }

void MainWindow::deleteSelection()
{
    QTextCursor cursor = report->textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        report->setTextCursor(cursor);
    }
}

void MainWindow::clearReport() { report->Clear(); }

void MainWindow::toggleWordWrap()
{
    report->setWordWrap(!report->wordWrap());
    wordWrapAction->setChecked(report->wordWrap());
}

void MainWindow::toggleToolBar()
{
    toolBar->setVisible(toolBar->isHidden());
    toolBarAction->setChecked(!toolBar->isHidden());
}

void MainWindow::toggleStatusBar()
{
    if (!statusLine->isHidden()) {
        statusLine->hide();
        statusBarAction->setChecked(false);
        report->resize(report->width(), report->height() + 19);
    } else {
        statusLine->show();
        statusBarAction->setChecked(true);
        report->resize(report->width(), report->height() - 19);
    }
}

