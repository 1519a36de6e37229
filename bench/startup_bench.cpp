// Start-up of the window program side by side with a bare Qt main window
// that has the same menus, tool bar, input fields and text edit: each is
// started as a fresh process many times, alternately, and timed from the
// exec of the process to the end of the first frame of its shown main
// window, and by the processor time each took until then.  Prints the medians of each and
// their ratios.  Runs on any Qt platform; use
// QT_QPA_PLATFORM=offscreen on a machine without a display, or xvfb-run.
//
// The window program's child is this program, which links what `kladomer`
// links.  The bare window runs twice: as a program of its own (bare_window,
// built from this file with KLADOMER_BARE_WINDOW) that links Qt's widgets
// and the pictures alone, so that the libraries the window program loads
// are part of what is measured, and as a child of this program, with the
// window program's libraries, which leaves the window program's own work.
//
//   startup_bench [runs]          (default 41)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#ifndef KLADOMER_BARE_WINDOW
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#endif

extern char** environ;

// The program's pictures, compiled into either program.
static void RegisterPictures() { Q_INIT_RESOURCE(kladomer); }

namespace {

long long Clock(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

long long Now() { return Clock(CLOCK_MONOTONIC); }

/// Writes the time the window's first frame was done, and the processor
/// time the process had taken by then, to standard output and ends the
/// process.  The main window's first paint event starts the frame; the zero
/// timer it sets runs once the event loop is back, after every widget of
/// the frame has been painted and the frame handed to the platform.  What
/// comes after the first frame is not measured, so the process ends there
/// without tearing the windows down (nor writing the window's remembered
/// state).
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                std::printf("%lld %lld\n", Now(), Clock(CLOCK_PROCESS_CPUTIME_ID));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};

/// The bare window: the same menus with the same items, the tool bar with
/// the same buttons, the fields, boxes and the text edit, no logic.  Its
/// pictures are Qt's plain icons of the program's picture files, whatever
/// way the window program makes its own.
std::unique_ptr<QMainWindow> BareWindow()
{
    RegisterPictures();
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Kladomer"));
    auto* client = new QWidget;
    window->setCentralWidget(client);
    const char* pictures[] = {"new", "open", "save", "saveas", "print", "printsetup", "send", "exit",
                              "cut", "copy", "paste", "selectall", "delete", "clear", "compute", "map", "about"};
    const int perMenu[] = {8, 2, 7, 6, 1};
    const char* titles[] = {"&Soubor", "&Zobrazit", "&Úpravy", "&Výpočet", "&Nápověda"};
    int picture = 0;
    auto* toolBar = new QToolBar(client);
    toolBar->setGeometry(0, 0, 723, 30);
    toolBar->setIconSize(QSize(16, 16));
    for (int m = 0; m < 5; ++m) {
        QMenu* menu = window->menuBar()->addMenu(QString::fromUtf8(titles[m]));
        for (int i = 0; i < perMenu[m]; ++i) {
            QAction* action = menu->addAction(QStringLiteral("Položka %1").arg(i));
            if (picture < int(std::size(pictures)) && m != 1)
                action->setIcon(QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(pictures[picture++]))));
            if (toolBar->actions().size() < 11 && !action->icon().isNull())
                toolBar->addAction(action);
        }
    }
    auto* group = new QGroupBox(QStringLiteral("Vstupní souřadnice:"), client);
    group->setGeometry(0, 32, 145, 65);
    (new QRadioButton(QStringLiteral("S—JTSK"), group))->setGeometry(16, 16, 65, 17);
    (new QRadioButton(QStringLiteral("zeměpisné"), group))->setGeometry(16, 40, 81, 17);
    for (int i = 0; i < 8; ++i)
        (new QLineEdit(client))->setGeometry(200 + 40 * (i % 4), 45 + 27 * (i / 4), 38, 21);
    for (int i = 0; i < 4; ++i)
        (new QLabel(QStringLiteral("Y"), client))->setGeometry(165, 50 + 26 * (i / 2), 15, 13);
    for (int i = 0; i < 6; ++i)
        (new QRadioButton(QStringLiteral("S"), client))->setGeometry(344 + 40 * (i % 2), 33 + 34 * (i / 2), 33, 17);
    for (int i = 0; i < 5; ++i)
        (new QCheckBox(QStringLiteral("Nomenklatura"), client))->setGeometry(80 + 100 * i, 112, 97, 17);
    (new QTextEdit(client))->setGeometry(1, 136, 721, 360);
    (new QStatusBar(client))->setGeometry(0, 496, 723, 19);
    window->resize(723, 540);
    return window;
}

int Child([[maybe_unused]] const std::string& which, int argc, char** argv)
{
    FirstFrame frame;
#ifndef KLADOMER_BARE_WINDOW
    if (which == "kladomer") {
        GuardedApplication application(argc, argv);
        const std::unique_ptr<ProgramWindows> windows = StartProgramWindows();
        windows->mainWindow->installEventFilter(&frame);
        windows->mainWindow->show();
        return application.exec();
    }
#endif
    QApplication application(argc, argv);
    const std::unique_ptr<QMainWindow> window = BareWindow();
    window->installEventFilter(&frame);
    window->show();
    return application.exec();
}

/// Milliseconds from the spawn of a child to the end of its first frame,
/// and of processor time the child took until then (its loading included): the
/// latter hardly depends on what else the machine runs.
struct Start {
    double wall = -1;
    double cpu = -1;
};

[[maybe_unused]] Start Run(const char* program, const char* which)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0); // Qt's notes of the platform
    char* args[] = {const_cast<char*>(program), const_cast<char*>("--child"), const_cast<char*>(which), nullptr};
    pid_t pid = 0;
    const long long start = Now();
    if (posix_spawn(&pid, program, &actions, nullptr, args, environ) != 0)
        return {};
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
    long long painted = 0;
    long long cpu = 0;
    if (std::sscanf(text.c_str(), "%lld %lld", &painted, &cpu) != 2 || painted <= start)
        return {};
    return {double(painted - start) / 1e6, double(cpu) / 1e6};
}

[[maybe_unused]] double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2], argc, argv);
#ifdef KLADOMER_BARE_WINDOW
    return 2;
#else
    const char* bareWindow = KLADOMER_BARE_WINDOW_PROGRAM;
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 41;
    std::vector<Start> program, bare, bareHere;
    Run(bareWindow, "bare"); // warms the caches of fonts and libraries
    Run(argv[0], "kladomer");
    // Each round starts with another of the three, so that none always
    // follows the same program (a start right after another binary's finds
    // less of its own in the caches than one after a start of itself).
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
            case 0: bare.push_back(Run(bareWindow, "bare")); break;
            case 1: program.push_back(Run(argv[0], "kladomer")); break;
            case 2: bareHere.push_back(Run(argv[0], "bare")); break;
            }
        }
    }
    const auto median = [](const std::vector<Start>& starts, double Start::*figure) {
        std::vector<double> values;
        for (const Start& start : starts)
            values.push_back(start.*figure);
        return Median(values);
    };
    // Each round's own ratio, of the window to the bare window started in
    // the same round: what the machine's load does to a round it does to
    // both, so the median of these swings less than the ratio of medians.
    const auto pairedMedian = [&](const std::vector<Start>& yardstick, double Start::*figure) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < program.size() && i < yardstick.size(); ++i)
            if (program[i].*figure > 0 && yardstick[i].*figure > 0)
                ratios.push_back(program[i].*figure / (yardstick[i].*figure));
        return Median(ratios);
    };
    const double p = median(program, &Start::wall);
    const double b = median(bare, &Start::wall);
    const double h = median(bareHere, &Start::wall);
    const double pc = median(program, &Start::cpu);
    const double bc = median(bare, &Start::cpu);
    const double hc = median(bareHere, &Start::cpu);
    std::printf("exec to the first frame of the main window, median of %d runs each\n", runs);
    std::printf("  bare Qt main window (Qt alone):          %.1f ms\n", b);
    std::printf("  bare Qt main window (Kladomer's libraries): %.1f ms\n", h);
    std::printf("  Kladomer:                                %.1f ms\n", p);
    std::printf("  ratio to the bare window of Qt alone:       %.2f\n", b > 0 ? p / b : 0.0);
    std::printf("  ratio to the bare window, same libraries:   %.2f\n", h > 0 ? p / h : 0.0);
    std::printf("  median of the rounds' own ratios:           %.2f (Qt alone), %.2f (same libraries)\n",
                pairedMedian(bare, &Start::wall), pairedMedian(bareHere, &Start::wall));
    std::printf("processor time to the first frame, median of the same runs\n");
    std::printf("  bare Qt main window (Qt alone):          %.1f ms\n", bc);
    std::printf("  bare Qt main window (Kladomer's libraries): %.1f ms\n", hc);
    std::printf("  Kladomer:                                %.1f ms\n", pc);
    std::printf("  ratio to the bare window of Qt alone:       %.2f\n", bc > 0 ? pc / bc : 0.0);
    std::printf("  ratio to the bare window, same libraries:   %.2f\n", hc > 0 ? pc / hc : 0.0);
    std::printf("  median of the rounds' own ratios:           %.2f (Qt alone), %.2f (same libraries)\n",
                pairedMedian(bare, &Start::cpu), pairedMedian(bareHere, &Start::cpu));
    return 0;
#endif
}
