#pragma once
// The report as a document: the name of its file and whether it has unsaved
// changes, New, Open, Save and Save As, printing and sending it by mail.
// The file, printing and mail code of the document layer does the work; this
// class asks the user what it must and says what went wrong.

#include <memory>

#include <QObject>
#include <QString>

#include "document/printing.h"

class QPrinter;
class QWidget;
class ReportView;

/// The resource string of an untitled report.
inline const QString UntitledReportName = QStringLiteral("Nepojmenovaný");

class ReportDocument : public QObject {
    Q_OBJECT
public:
    /// The report shown in `report`; message boxes and dialogs open over
    /// `window`.
    ReportDocument(QWidget* window, ReportView* report);
    ~ReportDocument() override;

    /// The file the report was last loaded from or saved to, or
    /// "Nepojmenovaný" while it has none.
    QString fileName() const { return fileName_; }
    /// Names the report's file without reading or writing it.
    void setFileName(const QString& path);

    /// The folder the file dialogs open in: that of the file last chosen.
    QString lastFolder() const { return lastFolder_; }
    void setLastFolder(const QString& folder) { lastFolder_ = folder; }
    void rememberFolderOf(const QString& path);

    /// The program the report is handed to as a new mail ("xdg-email").
    void setMailProgram(const QString& program) { mailProgram_ = program; }
    /// The printer setting of the program, used by print and printer setup.
    QPrinter& printer();

    /// Asks whether to save unsaved changes before the report is set aside.
    /// True when the command may go on: nothing to save, No, or Yes and the
    /// report was saved.
    bool maySetAside();
    /// An empty, unnamed report with nothing to save, asking nothing.
    void reset();

public slots:
    void newReport();
    void open();
    /// Save and Save As; true when the report was written.
    bool save();
    bool saveAs();
    void print();
    void printerSetup();
    void sendByMail();

signals:
    /// The report's file got a name, "Nepojmenovaný" or a path.
    void fileNameChanged(const QString& path);
    /// New or Open replaced the whole report, with its history.
    void replaced();

private:
    bool writeTo(const QString& path);

    QWidget* window_;
    ReportView* report_;
    QString fileName_;
    QString lastFolder_;
    QString mailProgram_ = QStringLiteral("xdg-email");
    /// Made when printing is first asked for: finding the printers of the
    /// system takes long, and nothing at start-up needs them.
    kladomer::PrinterHandle printer_;
    /// The user accepted the printer setup: its orientation is kept, where
    /// otherwise the page turns the way that gives the larger type.
    bool orientationPicked_ = false;
};
