// The application-updates row of the settings page and its update flow.
#include "app/config/auth_endpoints.h"
#include "app/config/package_identity.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/auth_texts.h"
#include "app/l10n/texts/check_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/update_texts.h"
#include "app/l10n/texts/visit_texts.h"
#include "app/l10n/upper_case_label.h"
#include "app/log/log_categories.h"
#include "app/providers/settings/update_channel.h"
#include "app/screens/settings/settings_metrics.h"
#include "app/screens/settings/settings_screen.h"
#include "platform/async/task_scope.h"

#include <QDebug>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Shows the row for application updates and carries one press of its button from the version check
// to the hand-off to the installer. The row button and checkAndInstallUpdate both enter
// updateWhileBusy, which lets a single run through at a time and wraps runUpdateFlow. That flow
// checks, asks the person, then downloads and installs, leaving its result in updateOutcome_ and
// reporting failures through showUpdateError. The check and the questions belong to the page's
// scope, while downloadAndInstall runs in the application's scope and therefore returns its result
// instead of touching the page.
QWidget* versionRow(const QString& label, const QString& value)
{
    auto* row = new QWidget();
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kSettingsMetrics.versionRowPadding);
    // The stretch of 1 gives the label all spare width, which pushes the value to the right edge.
    line->addWidget(new MerovinText(label, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary)), 1);
    auto* shown = new MerovinText(value, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite));
    shown->setObjectName(QStringLiteral("update-version-value"));
    line->addWidget(shown);
    return row;
}

// How the download and the hand-off to the installer ended, with the error shown (title, detail) on failure.
struct UpdateHandOff {
    // Stays none only until downloadAndInstall picks its way out; each of its returns sets another
    // value.
    SettingsScreen::UpdateOutcome outcome = SettingsScreen::UpdateOutcome::none;
    // Empty after a successful hand-off, so the caller uses it alone to decide whether an error
    // sheet is needed.
    std::optional<std::pair<QString, QString>> failure;
};

// Downloads the installer behind a progress sheet over `host` and hands off to it. `host` is read only to open
// the sheet, so this runs to its end also when the page goes.
QCoro::Task<UpdateHandOff> downloadAndInstall(QWidget* host, std::shared_ptr<UpdateChannel> service, UpdateInfo latest)
{
    const ScreenTexts t(nullptr);
    // Declared ahead of the sheet and the download because both use it through a raw pointer; the
    // coroutine's frame keeps it alive until both have ended.
    auto progress = std::make_unique<MerovinProgressValue>();
    progress->setValue(0.0);
    MerovinSheetCloser downloadCloser;
    MerovinProgressSheetOptions downloading;
    downloading.progress = progress.get();
    // The sheet's task is held rather than awaited here, since it ends only once the closer is
    // used and the download has to run meanwhile.
    QCoro::Task<void> downloadSheet =
        showMerovinProgressSheet(host, &downloadCloser, texts::updateDownloading(*t), downloading);
    QString installer;
    std::optional<QString> downloadError;
    MerovinProgressValue* value = progress.get();
    try {
        QCoro::Task<QString> download =
            service->downloadInstaller(latest, [value](double fraction) { value->setValue(fraction); });
        installer = co_await std::move(download);
    } catch (const std::exception& error) {
        // Only the text is kept: co_await is not allowed inside a catch block, and the progress
        // sheet must be taken down the same way after success and failure.
        downloadError = QString::fromUtf8(error.what());
    }
    // Close first, then await. In the other order this would wait for a sheet that nothing has
    // told to close.
    downloadCloser.close();
    co_await std::move(downloadSheet);
    UpdateHandOff handOff;
    // An empty installer path counts as a failure even when nothing was thrown, so installAndExit
    // is not called without a file.
    if (downloadError || installer.isEmpty()) {
        qCDebug(lcUpdate).noquote() << "download failed:" << downloadError.value_or(QString());
        handOff.outcome = SettingsScreen::UpdateOutcome::downloadFailed;
        // An exception with an empty message and an empty path without an exception both end up as
        // "Unknown error", so the sheet always has a detail to show.
        const QString detail =
            downloadError && !downloadError->isEmpty() ? *downloadError : QStringLiteral("Unknown error");
        handOff.failure = std::make_pair(texts::updateDownloadFailed(*t), detail);
        co_return handOff;
    }
    try {
        co_await service->installAndExit(installer);
        // Reached when installAndExit returns without throwing; an exception leads to
        // installFailed instead.
        handOff.outcome = SettingsScreen::UpdateOutcome::installerStarted;
    } catch (const std::exception& error) {
        handOff.outcome = SettingsScreen::UpdateOutcome::installFailed;
        handOff.failure = std::make_pair(texts::updateInstallFailed(*t), QString::fromUtf8(error.what()));
    }
    co_return handOff;
}

} // namespace

QWidget* SettingsScreen::updatesRow()
{
    const ScreenTexts t(nullptr);
    MerovinSettingsTileData data;
    data.icon = MerovinIcon::outlined(QStringLiteral("system_update"));
    data.title = texts::applicationUpdates(*t);
    // An unset and an empty version are treated alike, so the tile gets no version text rather
    // than a label with nothing after it.
    const std::optional<QString> version = packageVersion_ && !packageVersion_->isEmpty()
                                               ? std::optional<QString>(texts::appVersion(*t, *packageVersion_))
                                               : std::nullopt;
    const bool store = storeBuild();
    if (store) {
        data.subtitle = version ? texts::updatesViaMicrosoftStore(*t) + QStringLiteral(" · ") + *version
                                : texts::updatesViaMicrosoftStore(*t);
    } else {
        data.subtitle = version;
    }
    const QString button = store ? texts::openMicrosoftStore(*t) : texts::checkForUpdates(*t);
    // The view holds what the tile's look depends on, flags included. Pressing the button in a
    // build outside the store turns the last entry from "0" to "1", so the row counts as changed
    // and is built again with its busy button.
    const QStringList view{data.title, data.subtitle.value_or(QString()), button, QString::number(store),
                           QString::number(updateBusy_)};
    // The builder captures data and button by reference, so it may run only during this call. The
    // button handlers inside it outlive the call and therefore capture just the page.
    QWidget* tile = row(toString(SettingsRowId::appUpdates), view, [this, &data, &button, store] {
        MerovinSettingsTileData shown = data;
        if (store) {
            shown.trailing = MerovinTrailing::button(button, [this] { openStorePage(); });
        } else {
            // The flow starts in the page's scope, so it ends with the page; updateBusy_ is read
            // when the tile is built, which is why each change of it needs a refresh.
            shown.trailing = MerovinTrailing::button(
                button, [this] { scope_.start([this] { return updateWhileBusy(); }); }, updateBusy_);
        }
        return new MerovinSettingsTile(shown);
    });
    tile->setObjectName(QStringLiteral("settings-row-appUpdates"));
    return tile;
}

// Does nothing when the package has no store page.
void SettingsScreen::openStorePage()
{
    if (const auto link = PackageIdentity::storePageUri()) {
        openUrl(QUrl(*link));
    }
}

// Gives the caller a task to await, where the row's button starts the flow and forgets it. Both
// pass through the same busy check.
QCoro::Task<> SettingsScreen::checkAndInstallUpdate()
{
    return scope_.run([this] { return updateWhileBusy(); });
}

// Keeps runs from overlapping. The flag is set before the first suspension, so a second press
// during a check, a question or a download finds it set and returns at once, leaving
// updateOutcome_ to the running flow.
QCoro::Task<> SettingsScreen::updateWhileBusy()
{
    if (updateBusy_) {
        co_return;
    }
    updateBusy_ = true;
    requestRefresh();
    std::exception_ptr failure;
    try {
        co_await runUpdateFlow();
    } catch (const std::exception&) {
        // The exception is held back so that the flag is cleared and the row refreshed before it
        // goes on to the caller; otherwise the button would stay busy after a failure.
        failure = std::current_exception();
    }
    updateBusy_ = false;
    requestRefresh();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Each step either ends the flow with its outcome or falls through to the next, so the order of
// the checks matters: result.latest is read only after the unknown version and the error have been
// ruled out.
QCoro::Task<> SettingsScreen::runUpdateFlow()
{
    const ScreenTexts t(nullptr);
    // Clears the result of the previous run; an exception from the check leaves it at none.
    updateOutcome_ = UpdateOutcome::none;
    MerovinSheetCloser checkCloser;
    MerovinProgressSheetOptions checking;
    checking.message = texts::updateChecking(*t);
    QCoro::Task<void> checkSheet = showMerovinProgressSheet(this, &checkCloser, texts::checkForUpdates(*t), checking);
    // Taken down on every way out, the page going during the check included.
    auto closeCheck = qScopeGuard([&checkCloser] { checkCloser.close(); });
    // Shared because the download may outlast this coroutine: the application's scope then holds
    // the remaining reference to the service.
    auto service = std::make_shared<UpdateChannel>(services_.makeUpdateService);
    const UpdateCheckResult result = co_await service->checkForUpdate();
    // The guard is disarmed because the next line closes the sheet itself; it is needed only if
    // the await above does not return normally.
    closeCheck.dismiss();
    checkCloser.close();
    co_await std::move(checkSheet);
    if (result.currentVersionUnknown) {
        updateOutcome_ = UpdateOutcome::versionUnknown;
        co_await showUpdateError(texts::updateCheckFailed(*t), texts::updateCurrentVersionUnknown(*t));
        co_return;
    }
    if (result.error) {
        qCDebug(lcUpdate).noquote() << "check failed:" << *result.error;
        updateOutcome_ = UpdateOutcome::checkFailed;
        co_await showUpdateError(texts::updateCheckFailed(*t), texts::authNetworkError(*t));
        co_return;
    }
    // Neither an error nor a release was reported: the flow ends without a message and the outcome
    // stays none.
    if (!result.latest) {
        co_return;
    }
    if (!result.isNewer()) {
        updateOutcome_ = UpdateOutcome::upToDate;
        QCoro::Task<bool> message = showMerovinMessageSheet(
            this, texts::currentVersion(*t) + QStringLiteral(": ") + result.currentVersion, texts::upToDate(*t));
        co_await std::move(message);
        co_return;
    }
    QCoro::Task<bool> asking = showUpdateAvailable(result);
    const bool accepted = co_await std::move(asking);
    if (!accepted) {
        updateOutcome_ = UpdateOutcome::cancelled;
        co_return;
    }
    // The download and the hand-off run to their end also when the page goes.
    auto handingOff = [this, service, latest = *result.latest] { return downloadAndInstall(this, service, latest); };
    // The lambda passes the service and the release by value into the coroutine, so the running
    // download depends on neither this frame nor the lambda's captures.
    QCoro::Task<UpdateHandOff> handing = TaskScope::application().run(handingOff);
    // If the page goes while this waits, only the waiting ends; the lines below, which write to
    // the page and open a sheet over it, do not run.
    const UpdateHandOff handOff = co_await std::move(handing);
    updateOutcome_ = handOff.outcome;
    if (handOff.failure) {
        co_await showUpdateError(handOff.failure->first, handOff.failure->second);
    }
}

// Expects result.latest to be set, which runUpdateFlow has checked. Returns true only for the
// install button.
QCoro::Task<bool> SettingsScreen::showUpdateAvailable(UpdateCheckResult result)
{
    const ScreenTexts t(nullptr);
    const UpdateInfo info = *result.latest;
    const QString running = result.currentVersion;
    MerovinSheetOptions options;
    // A press beside the sheet does not close it, so the choice is made on purpose.
    options.barrierDismissible = false;
    QCoro::Task<std::optional<bool>> sheet = showMerovinSheet<bool>(
        this,
        [info, running]() -> QWidget* {
            const ScreenTexts t(nullptr);
            auto* body = new QWidget();
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(kSettingsMetrics.updateBodyGap);
            auto* versions = new QWidget();
            auto* rows = new QVBoxLayout(versions);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            rows->addWidget(versionRow(texts::currentVersion(*t), running));
            auto* rule = new QWidget();
            rule->setFixedHeight(kSettingsMetrics.rule);
            // A plain QWidget does not paint its palette's Window colour by itself; without this
            // the dividing line would be invisible.
            rule->setAutoFillBackground(true);
            QPalette colours = rule->palette();
            colours.setColor(QPalette::Window, palette::color(palette::kLine));
            rule->setPalette(colours);
            rows->addWidget(rule);
            rows->addWidget(versionRow(texts::newVersion(*t), info.version));
            column->addWidget(new MerovinCard(versions));
            // Missing and empty notes both leave out the caption as well, so no heading stands
            // over nothing.
            if (info.notes && !info.notes->isEmpty()) {
                auto* caption =
                    new MerovinText(upperCaseLabel(texts::releaseNotes(*t), AppL10n::locale()),
                                    merovinFont(kSectionMetrics.header), palette::color(palette::kSecondary));
                caption->setObjectName(QStringLiteral("update-release-notes-caption"));
                column->addWidget(caption);
                auto* notes = new QLabel(*info.notes);
                // The notes come with the release, so any markup in them is shown as written
                // instead of being interpreted by the label.
                notes->setTextFormat(Qt::PlainText);
                notes->setWordWrap(true);
                notes->setFont(merovinFont(MerovinFontRole::body));
                QPalette notesColours = notes->palette();
                notesColours.setColor(QPalette::WindowText, palette::color(palette::kLight));
                notes->setPalette(notesColours);
                notes->setObjectName(QStringLiteral("update-release-notes"));
                column->addWidget(notes);
            }
            // Created before the buttons because their handlers capture it to close the sheet with
            // an answer.
            auto* form = new QWidget();
            MerovinFormSheetData data;
            data.title = texts::updateAvailable(*t);
            data.icon = MerovinIcon::outlined(QStringLiteral("system_update"));
            data.body = body;
            data.notice = new MerovinNotice(MerovinNoticeTone::warning, texts::updateInstallWarning(*t));
            auto* cancel = MerovinButton::secondary(texts::cancel(*t), [form] { closeMerovinSheetWith(form, false); });
            auto* install =
                new MerovinButton(texts::downloadAndInstall(*t), [form] { closeMerovinSheetWith(form, true); });
            install->setObjectName(QStringLiteral("update-download-and-install"));
            data.actions = {cancel, install};
            auto* sheet = new MerovinFormSheet(data, form);
            sheet->setObjectName(QStringLiteral("update-available-sheet"));
            auto* holder = new QVBoxLayout(form);
            holder->setContentsMargins(0, 0, 0, 0);
            holder->addWidget(sheet);
            return form;
        },
        options);
    // A sheet that closes without an answer counts as a refusal, so nothing is downloaded without
    // a press on install.
    const std::optional<bool> answer = co_await std::move(sheet);
    co_return answer.value_or(false);
}

// Takes its texts by value, since the coroutine still needs them after suspending. The same choice
// of store or website decides the hint, the button's label and the page opened, so the three
// always agree.
QCoro::Task<> SettingsScreen::showUpdateError(QString title, QString detail)
{
    const ScreenTexts t(nullptr);
    // A packaged build without a store page falls back to the website, just like an unpackaged
    // one.
    const std::optional<QString> store = PackageIdentity::isPackaged() ? PackageIdentity::storePageUri() : std::nullopt;
    const QString hint = store ? texts::updatesViaMicrosoftStore(*t) : texts::updateManualDownloadHint(*t);
    MerovinMessageSheetOptions options;
    options.tone = MerovinNoticeTone::error;
    options.actionLabel = store ? texts::openMicrosoftStore(*t) : texts::visitWebsite(*t);
    options.key = QStringLiteral("update-error-sheet");
    // The detail comes first and the hint follows after a blank line: "Unknown error", an empty
    // line, then where to get the update by other means.
    QCoro::Task<bool> sheet = showMerovinMessageSheet(this, detail + QStringLiteral("\n\n") + hint, title, options);
    const bool action = co_await std::move(sheet);
    // True stands for the action button; closing the sheet otherwise opens nothing.
    if (action) {
        openUrl(QUrl(store.value_or(AuthEndpoints::current().websiteUrl + QStringLiteral("/download/windows"))));
    }
}

} // namespace merovin
