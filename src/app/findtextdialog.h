#pragma once
// The dialog of the command "Najít…": a text to look for in the report,
// found without regard to case, forwards or backwards from the cursor and
// on round the end of the report.  It stays open beside the report; F3 and
// Shift+F3 find the next and the previous place once it is closed.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class FindTextDialog : public QDialog {
    Q_OBJECT
public:
    FindTextDialog(QTextEdit* report, QWidget* parent = nullptr);

    QString searchText() const;
    void setSearchText(const QString& text);

    /// Selects the next (or the previous) place of the search text in the
    /// report, going on from the other end of it; false when the report has
    /// none.  The dialog's line says which.
    bool findNext();
    bool findPrevious();

signals:
    /// Where the result line of a search is also wanted (the status bar).
    void searched(const QString& result);

private:
    bool find(bool backward);

    QTextEdit* report_;
    QLineEdit* textEdit_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QLabel* resultLabel_ = nullptr;
};
