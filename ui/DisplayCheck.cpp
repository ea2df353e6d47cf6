#include "DisplayCheck.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
QtMessageHandler g_previousHandler = nullptr;

// Ends both messages: where the window can run.
constexpr const char* kWhereToRun = "run it in a desktop session, under xvfb-run, or with "
                                    "QT_QPA_PLATFORM=offscreen for scripted checks";

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_previousHandler)
            g_previousHandler(type, context, message);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(
        stderr, "quorvane: the window needs a display, and none could be opened%s%s%s; %s\n",
        display ? " (DISPLAY=" : "", display ? display : "", display ? ")" : "", kWhereToRun);
    std::fflush(stderr);
    std::_Exit(1);
}
} // namespace

bool DisplayNamed(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
            std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"))
        return true;
    std::fprintf(stderr, "quorvane: the window needs a display, and DISPLAY is not set; %s\n",
                 kWhereToRun);
    return false;
}

DisplayFailureGuard::DisplayFailureGuard()
{
    g_previousHandler = qInstallMessageHandler(OnQtMessage);
}

DisplayFailureGuard::~DisplayFailureGuard()
{
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}
