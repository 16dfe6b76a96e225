#pragma once

#include "app/models/startup_state.h"
#include "app/models/template_scope.h"
#include "app/models/update_info.h"
#include "app/screens/screen_base.h"
#include "app/screens/settings/settings_layout.h"
#include "app/screens/settings/settings_rules.h"
#include "app/screens/settings/settings_screen_services.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class Preferences;
struct MerovinSettingsTileData;

// The settings page at /settings: the sections and rows settingsLayout allows for the person, the four
// switches of this computer (each showing the real state after a change), the mobile-app sheet and the
// manual update. Refreshes whenever a holder it reads notifies: rows keep their widgets (and the focus) and
// the page its scroll position; a row whose content changed is rebuilt alone, a switch flips in place.
class SettingsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit SettingsScreen(SettingsScreenServices services, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    QList<SettingsSectionSpec> layoutShown() const { return shown_; }
    bool settingsLoaded() const { return loaded_; }
    bool updateBusy() const { return updateBusy_; }
    bool preventSystemSleep() const { return preventSleep_; }
    bool preventUsbSleep() const { return preventUsbSleep_; }
    bool startOnStartup() const { return startOnStartup_; }
    bool runInBackground() const { return runInBackground_; }
    std::optional<CardReaderRowView> readerRowShown() const { return readerShown_; }
    TemplateScope entrancesScope() const { return entrancesScope_; }

    // The handlers of the rows (also reached by tapping them); a change is stored also when the page goes,
    // what follows it runs only while the page lives.
    void setPreventSystemSleep(bool value);
    void setPreventUsbSleep(bool value);
    void setRunInBackgroundWhenClosed(bool value);
    void setStartOnSystemStartup(bool value);
    // The update flow (as the row's button runs it), in the page's scope; a press while it runs starts nothing.
    QCoro::Task<> checkAndInstallUpdate();

    // Where the update flow ended, for the tests of the flow.
    enum class UpdateOutcome {
        none,
        versionUnknown,
        checkFailed,
        cancelled,
        downloadFailed,
        installFailed,
        upToDate,
        installerStarted
    };
    UpdateOutcome lastUpdateOutcome() const { return updateOutcome_; }

private:
    void loadSettings();
    void keepScrollPlace();
    // Stores the switch `key` to its end, also when the page goes; `then` follows while the page lives.
    void storeSwitchThen(const QString& key, bool value, std::function<void()> then);
    void takeStoredSettings(const std::shared_ptr<Preferences>& store);
    void refresh() override;
    QWidget* buildRow(SettingsRowId row);
    QWidget* accountRow();
    QWidget* accountSwitcherRow();
    QWidget* activeTemplateRow();
    QWidget* cardReaderRow();
    CardReaderRowView readerRowNow() const;
    QWidget* tileRow(SettingsRowId row, const MerovinSettingsTileData& data, const QString& state = {});
    QWidget* languageRow();
    QWidget* scopeRow();
    using ScreenBase::switchRow;
    QWidget* switchRow(SettingsRowId row);
    QWidget* updatesRow();
    QWidget* pageRow(SettingsRowId row);
    void go(const QString& route);
    QCoro::Task<> pickScope();
    QCoro::Task<> showMobileAppSheet();
    QCoro::Task<> updateWhileBusy();
    QCoro::Task<> runUpdateFlow();
    QCoro::Task<> showUpdateError(QString title, QString detail);
    QCoro::Task<bool> showUpdateAvailable(UpdateCheckResult result);
    void openStorePage();
    bool openUrl(const QUrl& url);
    bool storeBuild() const;

    SettingsScreenServices services_;
    std::shared_ptr<Preferences> store_;
    bool preventSleep_ = false;
    bool preventUsbSleep_ = false;
    bool startOnStartup_ = false;
    bool runInBackground_ = false;
    std::optional<StartupState> startupState_;
    bool updateBusy_ = false;
    bool loaded_ = false;
    TemplateScope entrancesScope_ = TemplateScope::sameType;
    std::optional<QString> packageVersion_;
    UpdateOutcome updateOutcome_ = UpdateOutcome::none;
    QList<SettingsSectionSpec> shown_;
    std::optional<CardReaderRowView> readerShown_;
    TaskScope scope_{this};
};

} // namespace merovin
