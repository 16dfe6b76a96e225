#pragma once

#include "app/main/main_shell.h"
#include "app/main/route_pages.h"
#include "app/main/startup_sequence.h"
#include "platform/async/clock.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QVBoxLayout;

namespace merovin {

class AppContext;
class LocalizationProvider;

// Fills the widget with the theme's page colour; on a window before it is first shown, its first frame.
void paintPageBackground(QWidget& widget);

// The root view `Merovin`: owns the language holder, provides the state holders through the context,
// shows the page of the router's location (sign-in, onboarding and the template picker on their own,
// every other page inside the main shell), raises the window on window events when asked to, and hides
// the window with the background notice when closing is prevented. Lives for the whole run.
class MerovinRootView : public QWidget {
    Q_OBJECT
public:
    // `screens`: where the routed screens' pages come from; none: the program's screen table.
    MerovinRootView(AppContext& context, const StartupLocale& locale, QWidget* parent = nullptr,
                    ScreenTable screens = {});
    ~MerovinRootView() override;

    LocalizationProvider* localizationProvider() const { return localizationProvider_; }
    MainShell* mainShell() const { return shell_; }
    QWidget* currentPage() const { return page_; }

    static constexpr qint64 kTrayRelabelDelayMs = 2000;

private:
    void showLocation();
    void onWindowEvent(const QString& name);
    void handleClose();
    void showAppMinimizedNotification();
    void relabelTray();
    QCoro::Task<> foregroundCheck();
    void noteRaise();

    AppContext& context_;
    ScreenTable screens_;
    LocalizationProvider* localizationProvider_;
    QVBoxLayout* layout_;
    QPointer<MainShell> shell_;
    QPointer<QWidget> page_;
    QPointer<QWidget> standalone_;
    TimerHandle relabelTimer_;
};

} // namespace merovin
