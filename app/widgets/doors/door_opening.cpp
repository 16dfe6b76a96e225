/*
 * Asks the user to confirm opening a door, sends the command and deals with its outcome, in two
 * coroutine flows. confirmAndOpenDoor waits for the answer, then sends and shows the result
 * itself; confirmCompactOpen sends from inside the confirm sheet's action and returns the outcome
 * to its caller. Both hold the context as a QPointer, since the widget can be destroyed while they
 * are suspended, and take their other arguments by value so that the coroutine frame owns them.
 */
#include "app/widgets/doors/door_opening.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "platform/async/task_scope.h"

#include <QVBoxLayout>

// Q_INIT_RESOURCE declares a function and cannot be used inside a namespace, so this wrapper
// stands at global scope and initDoorsIcons calls it.
static void initDoorsIconResource()
{
    Q_INIT_RESOURCE(doors_icons);
}

namespace merovin {

namespace {

std::unique_ptr<AppLocalizations> appTexts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

// The action given to the desktop confirm sheet: it succeeds at once, because confirmAndOpenDoor
// sends the command itself after the sheet has answered.
QCoro::Task<bool> confirmedAtOnce()
{
    co_return true;
}

// The compact alert: title, message and the two answers.
QWidget* openAlert(const QString& title, const QString& message)
{
    const auto t = appTexts();
    auto* body = new MerovinText(message, merovinFont(MerovinFontRole::body), QColor(Qt::white), 0);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("terminal-open-alert"));
    // Both buttons close the sheet through box, the widget the sheet shows; the bool they pass is
    // the answer that showMerovinSheet<bool> returns in confirmAndOpenDoor.
    auto* cancel = MerovinButton::text(t->cancel(), [box] { closeMerovinSheetWith(box, false); });
    cancel->setObjectName(QStringLiteral("terminal-open-cancel"));
    auto* confirm = new MerovinButton(t->terminalDetailOpenDoor(), [box] { closeMerovinSheetWith(box, true); });
    confirm->setObjectName(QStringLiteral("terminal-open-confirm"));
    MerovinFormSheetData sheet;
    sheet.title = title;
    sheet.body = body;
    sheet.actions = {cancel, confirm};
    sheet.maxWidth = kTerminalsMetrics.sheetMaxWidth;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new MerovinFormSheet(sheet));
    return box;
}

} // namespace

void initDoorsIcons()
{
    initDoorsIconResource();
}

std::shared_ptr<TerminalService> terminalServiceOf(const QWidget* widget)
{
    // Outside an AppContext a null clients value is passed on, and sessionTerminalService decides
    // what such a widget gets.
    const AppContext* context = AppContext::of(widget);
    return sessionTerminalService(context != nullptr ? context->clients : nullptr);
}

bool mayOpenDoors(const QWidget* widget)
{
    AppContext* context = AppContext::of(widget);
    SignInState* user = context != nullptr ? context->signIn() : nullptr;
    return user == nullptr || user->hasMembershipPermission(QStringLiteral("locations.view"));
}

QCoro::Task<> confirmAndOpenDoor(QPointer<QWidget> context, std::shared_ptr<TerminalService> service,
                                 std::function<void(bool)> busy, Terminal terminal)
{
    if (!context) {
        co_return;
    }
    // Owned by the coroutine frame, so the texts are still there for the result sheet after the
    // awaits.
    const auto t = appTexts();
    const QString message = terminal.label + QStringLiteral("\n\n") + t->terminalOpenConfirmBody();
    // Read before the first await and used again for the result, so question and result share one
    // style.
    const bool desktop = MerovinDesktopScope::of(context);
    bool confirmed = false;
    if (desktop) {
        MerovinConfirmOptions options;
        options.confirmKey = QStringLiteral("terminal-open-confirm");
        QCoro::Task<bool> asking =
            showConfirmSheet(context, t->terminalDetailOpenDoor(), MerovinIcon::outlined(QStringLiteral("lock_open")),
                             message, confirmedAtOnce, t->terminalOpenConfirmTitle(), options);
        confirmed = co_await std::move(asking);
    } else {
        const QString title = t->terminalOpenConfirmTitle();
        QCoro::Task<std::optional<bool>> asking =
            showMerovinSheet<bool>(context, [title, message] { return openAlert(title, message); });
        const std::optional<bool> answer = co_await std::move(asking);
        // A sheet closed without an answer counts as a cancel.
        confirmed = answer.value_or(false);
    }
    // The widget may be gone by the time the answer arrives; then nothing is sent, even after a
    // confirm.
    if (!confirmed || !context) {
        co_return;
    }
    if (busy) {
        busy(true);
    }
    QCoro::Task<DoorOpenOutcome> sending = sendOpenDoor(service, terminal);
    const DoorOpenOutcome outcome = co_await std::move(sending);
    // Runs before the context check, so the busy mark is cleared even when the widget is gone; the
    // callback must not count on that widget.
    if (busy) {
        busy(false);
    }
    if (!context) {
        co_return;
    }
    MerovinMessageSheetOptions result;
    result.closeLabel = t->ok();
    result.key = QStringLiteral("terminal-open-result");
    // On the desktop the outcome is the third argument, under an empty second one, and the tone
    // tells success from failure; elsewhere it is the second argument and the tone keeps its
    // default.
    if (desktop) {
        result.tone = outcome.ok ? MerovinNoticeTone::info : MerovinNoticeTone::error;
        QCoro::Task<bool> showing = showMerovinMessageSheet(context, QString(), outcome.message, result);
        co_await std::move(showing);
    } else {
        QCoro::Task<bool> showing = showMerovinMessageSheet(context, outcome.message, QString(), result);
        co_await std::move(showing);
    }
}

QCoro::Task<std::optional<DoorOpenOutcome>> confirmCompactOpen(QPointer<QWidget> context,
                                                               std::shared_ptr<TerminalService> service,
                                                               std::function<void(bool)> marked, Terminal terminal,
                                                               QString locationName)
{
    if (!context) {
        co_return std::nullopt;
    }
    const auto t = appTexts();
    const QString message =
        terminal.label + QStringLiteral(" · ") + locationName + QLatin1Char('\n') + t->terminalOpenConfirmBody();
    // Shared by this coroutine and the action below: the action fills it in, and it is read here
    // once the sheet has answered.
    auto outcome = std::make_shared<std::optional<DoorOpenOutcome>>();
    // A coroutine lambda reads its captures from the closure object, not from its own frame, so a
    // closure must outlive the run it started. The captures are copies, apart from the shared
    // outcome.
    MerovinConfirmAction action = [service, marked, terminal, outcome]() -> QCoro::Task<bool> {
        if (marked) {
            marked(true);
        }
        QCoro::Task<DoorOpenOutcome> sending = sendOpenDoor(service, terminal);
        DoorOpenOutcome sent = co_await std::move(sending);
        if (marked) {
            marked(false);
        }
        *outcome = std::move(sent);
        // True even when the door refused the command: it says the action is done, and the failure
        // travels in the outcome.
        co_return true;
    };
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(kTerminalsMetrics.accent);
    options.confirmKey = QStringLiteral("terminal-open-confirm");
    QCoro::Task<bool> asking =
        showConfirmSheet(context, t->terminalDetailOpenDoor(), MerovinIcon::rounded(QStringLiteral("lock_open")),
                         message, action, t->terminalOpenConfirmTitle(), options);
    const bool confirmed = co_await std::move(asking);
    // The context is not used after this await, so unlike in confirmAndOpenDoor it is not checked
    // again.
    if (!confirmed) {
        co_return std::nullopt;
    }
    co_return *outcome;
}

} // namespace merovin
