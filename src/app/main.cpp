// tarven: the desktop program.
//
//   tarven [command line]   the notice, start-up and the main window
//   tarven --check          start-up without any window: prints what it
//                           loaded and exits 0, or names the file that
//                           stopped it and exits 1
//   tarven "L$project|list" the parameter sweep, without any window: writes
//                           the list's result file and exits 0, or 1 after
//                           a problem (each a line of auto.err)
//   tarven auto             the sheets autounit.txt, autocomp.txt and
//   tarven "auto[name]"     autowast.txt (or name.unt, name.cmp, name.was) of
//                           the work folder imported, calculated, summarised
//                           and saved, without any window; exits 0, or 1
//                           after a problem (each a line of auto.err)
//   tarven "A$project|dir/" emission summary II and the unit balance into
//                           dir/agauto.txt, without any window; exits 0, or
//                           1 after a problem (each a line of auto.err)
#include "app/batch/automodes.h"
#include "app/batch/sweep.h"
#include "app/ui/frmagree.h"
#include "app/ui/frmcolls.h"
#include "compoundtools/ui/compoundwindows.h"
#include "guidance/ui/frmwiz.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "platform/qt/qtplatform.h"
#include "reports/summaries/systemsums.h"
#include "session/projectcommands.h"
#include "session/session.h"
#include "session/startup.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace tarven;

// The program file: the running executable itself, so that a program found
// through PATH (argv[0] without a folder) still finds its DIRTVRN; argv[0]
// where the system does not say.
std::string programPath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 ? argv0 : "tarven";
}

std::string commandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

void reportFailure(const StartupFailure& f) {
    std::fprintf(stderr, "TARVEN could not start: %s\n", f.message.c_str());
}

int check(const std::string& appfolder) {
    platform::HeadlessPlatform headless;
    auto session = std::make_unique<Session>(headless.platform());
    const auto failure = startup(session->databases, appfolder, session->calc.curcompound, session->platform);
    for (const auto& box : headless.messages.shown) std::fprintf(stderr, "TARVEN: %s\n", box.text.c_str());
    if (failure) {
        reportFailure(*failure);
        return 1;
    }
    session->loadunittypes();
    std::fputs(startupreport(session->databases, session->window.unittypes).c_str(), stdout);
    return 0;
}

// The parameter sweep ("L$") and the unattended modes ("auto", "auto[" and
// "A$"): no window at all, on the headless platform, whatever display the
// environment names (one that is named but not there would stop a windowed
// start); their message boxes become lines of auto.err and of standard
// error.
int batch(const std::string& appfolder, const std::string& commandline) {
    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    auto session = std::make_unique<Session>(headless.platform(errors));
    session->commandline = commandline;
    if (const auto failure = startup(session->databases, appfolder, session->calc.curcompound, session->platform)) {
        reportFailure(*failure);
        return 1;
    }
    session->loadunittypes();
    if (commandmode(commandline) == CommandMode::Sweep) return runsweep(*session, errors);
    return runbatchmode(*session, errors);
}

bool hasDisplay() {
    return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    const std::string appfolder = programfolder(programPath(argc > 0 ? argv[0] : nullptr));
    const std::string commandline = commandLineText(argc, argv);
    if (commandline == "--check") return check(appfolder);
    const CommandMode mode = commandmode(commandline);
    // The unattended modes never show a window.
    if (mode == CommandMode::Sweep || mode == CommandMode::Auto || mode == CommandMode::AutoNamed ||
        mode == CommandMode::Agauto)
        return batch(appfolder, commandline);
    if (!hasDisplay()) {
        std::fprintf(stderr, "TARVEN: no display to show its windows on (set DISPLAY, or QT_QPA_PLATFORM=offscreen); "
                             "'tarven --check' runs the start-up without one\n");
        return 1;
    }

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    platform::QtPlatform qt;
    auto session = std::make_unique<Session>(qt.platform());
    session->commandline = commandline;

    // The reports over all compounds read the system sums of the calculation.
    reports::EngineSums sums(session->compoundsums);
    std::unique_ptr<app::frmcolls> mainWindow;
    compoundtools::ui::CompoundWindows compoundwindows;
    QPointer<guidance::ui::FrmWiz> notewindow;
    int exitCode = 0;
    bool finished = false;
    auto endProgram = [&](int code) {
        exitCode = code;
        finished = true;
        QCoreApplication::exit(code);
    };

    app::frmagree notice;
    notice.giveTurn = [&] { session->platform.events.giveTurn(); };
    notice.endProgram = [&] { endProgram(0); };
    notice.startup = [&] {
        if (auto failure = startup(session->databases, appfolder, session->calc.curcompound, session->platform)) {
            reportFailure(*failure);
            session->platform.messages.show(platform::MessageRequest{
                "TARVEN could not start.\n\n" + failure->message, "TARVEN start-up", platform::Buttons::Ok,
                platform::Answer::Ok, platform::Icon::Critical});
            endProgram(1);
            return false;
        }
        mainWindow = std::make_unique<app::frmcolls>(*session);
        mainWindow->setPrinter(&qt.printer);
        mainWindow->addReports(qt.printer, &sums);
        qt.messages.setParent(mainWindow.get());
        qt.files.setParent(mainWindow.get());
        mainWindow->endProgram = [&] { endProgram(0); };
        mainWindow->saveProject = [&] { return cmdsave(*session); };
        compoundwindows.showreport = [&] {
            if (auto* host = mainWindow->reportHost()) host->showreport();
        };
        mainWindow->openSubWindow = [&](SubWindow w) {
            if (w == SubWindow::BalanceDiagram) return mainWindow->showBalanceDiagram();
            return compoundtools::ui::opencompoundwindow(w, *session, compoundwindows, mainWindow.get());
        };
        mainWindow->openNote = [&](const std::string& topic) {
            guidance::ui::FrmWiz::shownote(notewindow, *session, topic, mainWindow.get());
            return true;
        };
        mainWindow->runMode = [&](CommandMode mode) {
            if (mode == CommandMode::Load) {
                // "$": the project named after it, from the work folder; the window waits for the user.
                commandlineload(*session);
                mainWindow->show();
                return;
            }
            std::fprintf(stderr, "TARVEN: the command line \"%s\" asks for a mode this build does not have yet\n",
                         session->commandline.c_str());
            endProgram(2);
        };
        mainWindow->setEnabled(false);
        mainWindow->load();
        return !finished;
    };
    notice.enableMain = [&] {
        if (mainWindow) mainWindow->setEnabled(true);
        session->window.iconscale = 1;
    };

    if (skipsnotice(commandline)) notice.agree();
    else notice.show();
    if (finished) return exitCode;
    return app.exec();
}
