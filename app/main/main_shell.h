#pragma once

#include "app/main/shell_look.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace merovin {

class AppContext;
class AppLocalizations;
class DesktopActiveTemplates;
class MerovinBackScope;
class MerovinDesktopShell;
class ReaderHook;
class ShellReaderFeedback;
class ShellScanDispatch;
class SignInState;

// The view around every signed-in page: applies the sleep prevention, starts the desk's work after its
// first frame (reader context and read loop, user data, the active template set kept in step with the
// template holders, default template, token refresh every 45 minutes), shows the loading or error frame until the user data is ready and then the desktop frame
// with the sidebar, the network banner and the page. Lives while the router stays on shell locations.
class MainShell : public QWidget {
    Q_OBJECT
public:
    explicit MainShell(AppContext& context, QWidget* parent = nullptr);
    ~MainShell() override;

    // The page of the current location (owned by the shell from now on).
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }

    bool sidebarExpanded() const { return sidebarExpanded_; }
    // The keeper of the active template set for the pages below; none before the first frame.
    DesktopActiveTemplates* activeTemplates() const;
    MerovinDesktopShell* frame() const { return frame_; }

    // Signs the whole application out, showing the progress sheet over `context`.
    QCoro::Task<> safeLogout(QWidget* context);
    // The nearest main shell above `widget`.
    static MainShell* of(const QWidget* widget);

    // Called with each card read that reaches the shell (default: the scan dispatch).
    std::function<void(const QString& payload)> cardReadHandler;
    ShellScanDispatch* scanDispatch() const { return scanDispatch_.get(); }
    // The reader's messages; none before the first frame or without a reader.
    ShellReaderFeedback* readerFeedback() const;

    static constexpr qint64 kTokenRefreshMs = 2'700'000;

private:
    void runFirstFrameJobs();
    QCoro::Task<> initializePowerManagementPreferences();
    QCoro::Task<> loadDefaultTemplate();
    void startAuthHealthCheck();
    // Rebuilds the frame around the page when what it shows has changed.
    void rebuild();
    // Goes to the shown look's parent route.
    std::function<void()> backToParent();
    // The page area's content around the page (an empty one without a page) for the shown look.
    QWidget* pageContent(const std::function<void()>& back);
    // The signed-in frame's data and look, without the callbacks.
    void describeDesktop(const AppLocalizations& texts, SignInState* user, MerovinDesktopShellData& data,
                         ShellLook& look);
    // Rebuilds when the doors entry comes or goes.
    void onDoorsMayHaveChanged();
    void syncActiveTemplateSet();
    void onDefaultTemplateIdChanged();
    void navigate(const QString& location);
    bool usable() const;

    AppContext& context_;
    QVBoxLayout* layout_;
    QPointer<QWidget> content_;
    QPointer<QWidget> page_;
    QPointer<MerovinDesktopShell> frame_;
    ShellLook shownLook_;
    quint64 pageGeneration_ = 0;
    QPointer<DesktopActiveTemplates> activeTemplates_;
    bool sidebarExpanded_ = true;
    bool doorsShown_ = false;
    bool disposed_ = false; // set as it goes: callbacks met during the teardown do nothing
    TimerHandle tokenTimer_;
    QPointer<ReaderHook> reader_;
    QPointer<ShellReaderFeedback> readerFeedback_;
    std::unique_ptr<ShellScanDispatch> scanDispatch_;
    TaskScope scope_{this};
};

} // namespace merovin
