#pragma once
// The edit commands of the main window: the clipboard, Undo and Redo on the
// text field being typed in or on the report, selecting, deleting and
// clearing the report, finding text in it, and its word wrap.  The
// clipboard items show the state of the field they act on, which is still
// the field the user was in while a menu opened with the keyboard holds the
// focus.

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;
class QMainWindow;
class FindTextDialog;
class InputPanelWidget;
class ReportView;

/// The items these commands enable and disable or tick.
struct EditActions {
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* wordWrap = nullptr;
};

class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(QMainWindow* window, InputPanelWidget* panel, ReportView* report, EditActions actions);

    /// Enables the items for the field with the focus, its selection and
    /// history, and the clipboard.
    void updateActions();

    /// Undo and Redo act on the input field being typed in, otherwise on
    /// the report.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteSelection();
    /// "Vymazat": every line of the report out, as one step Undo takes back.
    void clearReport();
    /// "Najít…" opens the find dialog beside the report; F3 and Shift+F3
    /// find the next and the previous place of its text.
    void find();
    void findNext();
    void findPrevious();
    void toggleWordWrap();

signals:
    void reportCleared();
    /// What a search found or did not, for the status bar.
    void searched(const QString& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The text field of the window that has the keyboard focus, or nullptr.
    QWidget* focusedTextField() const;
    void restoreHeldSelection();
    /// Runs a command on the input field with the focus, or on the report
    /// when it has the focus (or in any case, `reportWithoutFocus`); then
    /// the items follow.
    void act(void (*onField)(QLineEdit&), void (*onReport)(ReportView&), bool reportWithoutFocus);

    QMainWindow* window_;
    InputPanelWidget* panel_;
    ReportView* report_;
    EditActions actions_;
    FindTextDialog* findTextDialog_ = nullptr;
    /// The text field that had the focus before the menu bar took it (a menu
    /// opened with the keyboard): the clipboard commands still act on it.
    QPointer<QWidget> lastTextField_;
    /// A text field drops its selection when the menu bar takes the focus;
    /// the selection is held here until the menu closes, so that Cut and Copy
    /// chosen from a menu opened with the keyboard still have their text.
    struct HeldSelection {
        QPointer<QLineEdit> field;
        int start = 0;
        int length = 0;
    } heldSelection_;
};
