// Start-up to the first paint of the main window: the program as it starts
// (quorvane's own start-up, with its settings, panes, toolbar and the
// Connect that follows) against a minimal Qt main window: a menu bar with
// one menu and a text, at the size quorvane takes on its first start.
// Each run is a process of its own, started by this one, which takes the
// time from just before the start to the first paint of the window, and
// the resident memory at that moment. Goal: at most 1.2 times the minimal
// window's time.
//   first_paint_bench [runs]   (under the platform QT_QPA_PLATFORM names;
//                               run.sh-first-paint runs it under Xvfb)

#include "BenchSupport.h"
#include "CMainFrame.h"
#include "CVexoApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// In a child: once a main window has been exposed for the first time and
// painted (a platform paints an exposed window before the expose returns),
// print the time and the memory, and end the process.
class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            QWidget* widget = window ? QWidget::find(window->winId()) : nullptr;
            if (widget && qobject_cast<QMainWindow*>(widget) && window->isExposed()) {
                QCoreApplication::instance()->removeEventFilter(this);
                watched->event(event); // the paint
                std::printf("%.3f %ld\n", NowMs(), ResidentKb());
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void WatchFirstPaint()
{
    if (std::getenv("QUORVANE_FIRST_PAINT_CHILD"))
        QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher);
}
Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)

int MinimalWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Quorvane"), &window));
    // Quorvane's first start: three quarters of the screen's free area.
    window.resize(window.screen()->availableGeometry().size() * 3 / 4);
    window.show();
    return QApplication::exec();
}

struct Run {
    double ms = 0;
    long rssKb = 0;
};

// Starts this program as a child of the given kind and reads its figures.
bool RunChild(const char* self, const char* kind, Run& run)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(kind), nullptr};
    const double start = NowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return false;
    }
    std::string out;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, size_t(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    double paintedAt = 0;
    if (std::sscanf(out.c_str(), "%lf %ld", &paintedAt, &run.rssKb) != 2)
        return false;
    run.ms = paintedAt - start;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--quorvane") == 0) {
        CVexoApp::PrepareProcess();
        return theApp.Run(1, argv);
    }
    if (argc > 1 && std::strcmp(argv[1], "--minimal") == 0)
        return MinimalWindow(1, argv);

    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    // The children keep their settings and see no data source of the user.
    char settings[] = "/tmp/quorvane-first-paint-XXXXXX";
    if (!::mkdtemp(settings))
        return 1;
    ::setenv("XDG_CONFIG_HOME", settings, 1);
    ::setenv("ODBCINI", (std::string(settings) + "/odbc.ini").c_str(), 1);
    ::setenv("QUORVANE_FIRST_PAINT_CHILD", "1", 1);
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = '\0';

    std::vector<double> ours, minimal;
    std::vector<double> oursRss, minimalRss;
    for (int i = 0; i < runs + 1; ++i) {
        Run a, b;
        if (!RunChild(self, "--quorvane", a) || !RunChild(self, "--minimal", b)) {
            std::fprintf(stderr, "first_paint_bench: a child gave no figures\n");
            return 1;
        }
        if (i == 0)
            continue; // the first runs fill the file cache
        ours.push_back(a.ms);
        minimal.push_back(b.ms);
        oursRss.push_back(double(a.rssKb));
        minimalRss.push_back(double(b.rssKb));
    }
    std::string cleanup = std::string("rm -rf ") + settings;
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "first_paint_bench: %s left behind\n", settings);

    const double ratio = Median(ours) / Median(minimal);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Start-up to the first paint, median of %d runs (platform %s):\n", runs,
                platform && *platform ? platform : "default");
    std::printf("  quorvane                 %7.1f ms, RSS %7.0f kB\n", Median(ours),
                Median(oursRss));
    std::printf("  minimal Qt main window   %7.1f ms, RSS %7.0f kB\n", Median(minimal),
                Median(minimalRss));
    std::printf("  ratio %.2f (goal: at most 1.2) %s; RSS ratio %.2f\n", ratio,
                ratio <= 1.2 ? "met" : "NOT MET", Median(oursRss) / Median(minimalRss));
    return 0;
}
