#pragma once
// What the main frame and its panes use from outside the window: the
// settings store, the user's answers, the connection prompt, the runner of
// modal dialogs and the folder browser. The application passes the real
// ones; tests pass their own and answer every question themselves.

class IConnectionPrompt;
class IDialogRunner;
class IFolderBrowser;
class ISettingsStore;
class IUserInteraction;

struct FrameServices {
    ISettingsStore& settings;
    IUserInteraction& user;
    IConnectionPrompt& connectionPrompt;
    IDialogRunner& dialogs;
    IFolderBrowser& folderBrowser;
};
