// Speed of the window side: the compute command into the report control,
// and start-up to the shown main window.  Runs on any Qt platform; use
// QT_QPA_PLATFORM=offscreen on a machine without a display.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <memory>

#include "app/application.h"
#include "compute/compute.h"
#include "app/mainwindow.h"
#include "platform/regional.h"
#include "app/reportview.h"
#include "document/aboutdialog.h"
#include "overview/mapwindow.h"

// ===========================================================================
// The report control and the main window
// ===========================================================================
namespace {

/// One compute command with all four series (compute of the main
/// window) into a report that already holds `state.range(0)` lines; with
/// `state.range(1)` = 1 the layout and painting it causes are timed too
/// (the events are processed).  The lines of the run are removed again
/// outside the timing.
void BM_ComputeIntoReport(benchmark::State& state)
{
    MainWindow form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("main window not exposed");
        return;
    }
    form.findChild<QLineEdit*>(QStringLiteral("yEdit"))->setText(QStringLiteral("745000"));
    form.findChild<QLineEdit*>(QStringLiteral("xEdit"))->setText(QStringLiteral("1045000"));
    for (const char* series : {"gaussCheck", "largeScaleCheck", "sjtskSheetsCheck", "nomenclatureCheck"})
        form.findChild<QCheckBox*>(QLatin1String(series))->setChecked(true);
    ReportView& report = *form.findChild<ReportView*>(QStringLiteral("report"));
    QAction& compute = *form.findChild<QAction*>(QStringLiteral("computeAction"));
    const int before = int(state.range(0));
    while (report.document()->blockCount() < before)
        compute.trigger();
    QCoreApplication::processEvents();
    const int kept = report.document()->isEmpty() ? 0 : report.document()->blockCount();

    const bool withEvents = state.range(1) != 0;
    int runLines = 0;
    for (auto _ : state) {
        compute.trigger();
        if (withEvents)
            QCoreApplication::processEvents();

        state.PauseTiming();
        runLines = report.document()->blockCount() - kept;
        if (kept == 0) {
            report.Clear();
        } else {
            QTextCursor cursor(report.document()->findBlockByNumber(kept - 1));
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["report_lines"] = kept;
    state.counters["lines_per_run"] = runLines;
    report.setModified(false);
}
BENCHMARK(BM_ComputeIntoReport)
    ->ArgNames({"lines", "events"})
    ->Args({0, 1})
    ->Args({100000, 1})
    ->Args({0, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The four windows created as at start-up, up to the main window shown on
/// the screen.
void StartUp(std::unique_ptr<MainWindow>& form, std::unique_ptr<MapWindow>& czech, std::unique_ptr<MapWindow>& world)
{
    form = std::make_unique<MainWindow>();
    auto* about = new AboutDialog(form.get());
    auto read = [f = form.get()] { return f->readPanel(); };
    czech = std::make_unique<MapWindow>(MapWindow::Map::Czech, read);
    world = std::make_unique<MapWindow>(MapWindow::Map::World, read);
    form->setAboutDialog(about);
    form->setMapWindows(czech.get(), world.get());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::fprintf(stderr, "main window not exposed\n");
}

void BM_StartUpToShownMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<MainWindow> form;
        std::unique_ptr<MapWindow> czech;
        std::unique_ptr<MapWindow> world;
        StartUp(form, czech, world);
        state.PauseTiming();
        world.reset();
        czech.reset();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToShownMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
// ===========================================================================

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    GuardedApplication application(argc, argv);
    // The windows start as on a fresh install, whatever the user's own
    // remembered mode and series are.
    QStandardPaths::setTestModeEnabled(true);
    {
        // The first start-up of the process: fonts, pictures and the
        // platform are loaded here.
        std::unique_ptr<MainWindow> form;
        std::unique_ptr<MapWindow> czech;
        std::unique_ptr<MapWindow> world;
        StartUp(form, czech, world);
        std::printf("first start-up to shown main window (application object included): %.1f ms\n",
                    double(sinceStart.nsecsElapsed()) / 1e6);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
