#pragma once
// The results report of the main window: a rich-text area that the program
// writes into only by appending whole coloured lines, and that the user may
// edit freely like any document.

#include <QTextCursor>
#include <QTextEdit>

#include "report/report.h"

class ReportView : public QTextEdit, public kladomer::ResultsReport {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    /// Appends `text` as a new last line in `colour`, after whatever the user
    /// has typed or selected; the cursor and the selection stay where they
    /// are.  The line after it is black again.
    void AppendLine(std::string_view text,
                    kladomer::ReportColour colour = kladomer::ReportColour::Black) override;
    /// The next line appended is marked as the first of a compute run, and
    /// every other appended line as not (document/runstarts.h).
    void BeginRun() override;
    /// Removes every line and the undo history; the report then counts as
    /// unchanged (a new or freshly opened report).
    void Clear() override;
    /// The Clear command: removes every line as one step that Undo takes
    /// back.  A report that held lines counts as modified afterwards, since
    /// its lines now live only in the undo history.
    void clearLines();

    /// Groups the lines appended while it lives into one change of the
    /// document, so that the report is laid out and repainted once for a
    /// whole compute run instead of once for every line.
    class Batch {
    public:
        explicit Batch(ReportView& report);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ReportView& report_;
        int firstBlock_ = 0;
        QTextCursor cursor_;
        // An edit block that changed nothing (a compute run that failed
        // before its first line) must leave the modified flag as it was.
        bool wasModified_ = false;
        bool changed_ = false;
        int characters_ = 0;
        QMetaObject::Connection watch_;
    };

    /// The modified flag: set by every change of the text (appended lines
    /// included), cleared by the program and by Undo or Redo back to the
    /// step at which it was last cleared.
    bool isModified() const;
    void setModified(bool modified);

signals:
    /// The modified flag changed, also where emptying the report cleared it
    /// without the document saying so.
    void modifiedChanged(bool modified);
    /// Undo or Redo moved the report along its history.
    void historyMoved();

public:

    /// The report's word-wrap setting.  With wrapping on only the vertical
    /// scroll bar is shown, with it off both.
    bool wordWrap() const;
    void setWordWrap(bool wrap);

    /// Scrolls the report so that paragraph `line` stands at the top of the
    /// view, or as near it as the end of the report allows; the cursor and
    /// the selection stay where they are.
    void scrollLineToTop(int line);

    /// Undo and Redo of the report's history: a compute run, a paste, the
    /// Clear command or what was typed, one step at a time.
    void undo();
    void redo();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Undo and Redo may bring back or take away the held empty line.
    void forgetHeldEmptyLine();
    /// The report is paper: white ground and black text whatever the
    /// desktop's colours, so that its coloured lines read as they print.
    void usePaperColours();
    /// The report is a single empty line the program appended: the empty
    /// paragraph is a line, not the place of the next one.
    bool emptyLineHeld_ = false;
    /// Open batches: the columns are lined up once when the last one ends.
    int batches_ = 0;
    /// BeginRun was said: the next appended line opens a run.
    bool opensRun_ = false;
};
