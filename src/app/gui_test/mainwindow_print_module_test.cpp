// The window's print and printer setup as the window program has them:
// through the print module, opened on first use.  With the module the print
// dialog comes and the report is printed, and the printer setup shows the
// page setup; with no module, or with a library that is not the print
// module, both say why in an error box and show no dialog.  The module is
// opened once a process, so each state is a run of its own:
// PRINT_MODULE_STATE (present, missing, foreign) names it and
// KLADOMER_PRINT_MODULE the file.

#include <QDialog>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include "app/gui_test/guitest.h"

using namespace guitest;

class MainWindowPrintModuleTest : public QObject {
    Q_OBJECT

private slots:
    void printsThroughTheModuleOrSaysWhy();
};

void MainWindowPrintModuleTest::printsThroughTheModuleOrSaysWhy()
{
    const QByteArray state = qgetenv("PRINT_MODULE_STATE");
    const QString module = QString::fromLocal8Bit(qgetenv("KLADOMER_PRINT_MODULE"));
    QVERIFY2(state == "present" || state == "missing" || state == "foreign", state.constData());
    QVERIFY(!module.isEmpty());

    ScriptedPrompts prompts;
    Windows windows;
    MainWindow* window = windows.mainWindow.get();
    Edit(window, "yEdit")->setText(QStringLiteral("743210,5"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043210,75"));
    Action(window, "computeAction")->trigger();

    QStringList dialogs; // the class of each dialog that came, in turn
    const auto answer = [&dialogs](bool accept) {
        AnswerNextModal([&dialogs, accept](QWidget* modal) {
            dialogs << QString::fromLatin1(modal->metaObject()->className());
            auto* dialog = static_cast<QDialog*>(modal);
            accept ? dialog->accept() : dialog->reject();
        });
    };

    if (state == "present") {
#ifdef Q_OS_WIN
        // Windows' print and page setup dialogs are the system's own, which
        // the test cannot answer as it does Qt's: what is checked is that the
        // module opens, says nothing and makes the printer the dialogs use.
        {
            QVERIFY(!kladomer::PrintingUnavailable(window));
            QPrinter& printer = window->document().printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
            QVERIFY(prompts.shown.empty());
            return;
        }
#endif
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tisk.pdf"));
        QPrinter& printer = window->document().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        answer(true);
        Action(window, "printAction")->trigger();
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QVERIFY(printed.read(4) == "%PDF");
        answer(false);
        Action(window, "printSetupAction")->trigger();
        QCOMPARE(dialogs, (QStringList{QStringLiteral("QPrintDialog"), QStringLiteral("QPageSetupDialog")}));
        QVERIFY(prompts.shown.empty());
        return;
    }

    // A dialog that should not have come is closed, and counted.
    for (const char* action : {"printAction", "printSetupAction"}) {
        answer(false);
        Action(window, action)->trigger();
    }
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(QLatin1Char(' '))));
    const QString quoted = QStringLiteral("„") + module + QStringLiteral("“");
    const QString expected = state == "missing"
                                 ? QStringLiteral("Tisk není k dispozici: chybí modul " KLADOMER_PRINT_MODULE_FILE
                                                  " (hledán jako ")
                                       + quoted + QStringLiteral(").")
                                 : QStringLiteral("Tisk není k dispozici: ") + quoted
                                       + QStringLiteral(" není modul tisku tohoto programu.");
    QCOMPARE(prompts.shown.size(), std::size_t{2});
    for (const Shown& shown : prompts.shown) {
        QCOMPARE(shown.kind, Shown::Error);
        QCOMPARE(shown.text, expected);
    }
}

KLADOMER_GUI_TEST_MAIN(MainWindowPrintModuleTest)
#include "mainwindow_print_module_test.moc"
