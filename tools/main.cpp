// quorvane-gen: the class generator without the window.

#include "DbCommands.h"
#include "GenOptions.h"
#include "Generate.h"
#include "InterruptCleanup.h"
#include "ProcedureColumnTable.h"
#include "Process.h"
#include "ProjectCommands.h"
#include "TableJson.h"
#include "TerminalUser.h"
#include "ToolStatus.h"
#include "UserSettingsStore.h"
#include "Version.h"
#include "Watchdog.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::unique_ptr<UserSettingsStore> OpenSettings(const GenOptions& options)
{
    if (options.settingsFile.empty())
        return std::make_unique<UserSettingsStore>();
    return std::make_unique<UserSettingsStore>(options.settingsFile);
}

int Run(int argc, char** argv)
{
    const ParsedOptions parsed = ParseGenOptions(platform::CommandLineArguments(argc, argv));
    if (!parsed.ok)
        return UsageError(parsed.error);
    const GenOptions& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quorvane-gen %s\n", kQuorvaneVersion);
        return 0;
    }
    const std::string settingsProblem = CheckSettingsFile(options.settingsFile);
    if (!settingsProblem.empty())
        return UsageError(settingsProblem);

    SetWaitLimit(options.timeoutSeconds);
    TerminalUser user(options.replace, stdin, stderr);
    if (!options.projectFile.empty() || !options.initProjectFile.empty() || options.hasConnect)
        // The commands that connect hold a connection string, perhaps with a
        // password, from the moment they read it; the driver may keep its
        // own copy for as long as the connection lasts.
        platform::KeepSecretsOutOfCoreDumps();
    if (!options.projectFile.empty()) {
        const std::unique_ptr<UserSettingsStore> store = OpenSettings(options);
        return RunProjectCommand(options, *store);
    }
    if (!options.initProjectFile.empty()) {
        const std::unique_ptr<UserSettingsStore> store = OpenSettings(options);
        return RunInitProject(options, user, *store);
    }
    if (options.hasConnect) {
        const std::unique_ptr<UserSettingsStore> store = OpenSettings(options);
        return RunDatabaseCommand(options, user, *store);
    }

    ProcedureColumnTable table;
    std::string error;
    if (!ReadTableJson(options.tableFile, table, error))
        return UsageError(error);
    const ListedProcedure listedName =
        options.hasProcedure ? ListedProcedure(options.procedureName) : table.Procedure();
    const std::unique_ptr<UserSettingsStore> store = OpenSettings(options);
    return GenerateFromTable(options, table, listedName, user, *store);
}

} // namespace

int main(int argc, char** argv)
{
    // A file size limit makes a write fail instead of ending the process, so
    // the temporary file is removed and the failure is reported.
    platform::KeepRunningAtFileSizeLimit();
    platform::UseBinaryStandardStreams();
    // Ctrl+C, SIGTERM and SIGHUP remove the temporary file being written.
    InstallInterruptCleanup();

    // Nothing ends the process by an exception: whatever was being written
    // is removed while the stack unwinds, and the failure is one line.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        Complain("out of memory");
    } catch (const std::exception& e) {
        Complain(e.what());
    } catch (...) {
        Complain("an unexpected failure");
    }
    return kFailed;
}
