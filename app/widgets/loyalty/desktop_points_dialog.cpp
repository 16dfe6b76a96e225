/*
 * Ties an amount field, mode tabs and two buttons to a PointsChange, which supplies the mode,
 * amount, balance and the busy and failed states; the public methods pass straight through to it.
 * Its signals drive the dialog: a general change asks for a full refresh, an edit of the amount
 * updates just the buttons, and a success closes the sheet. The field and buttons are made once in
 * the constructor and placed again by each refresh, so the typed text and the widgets outlive it.
 */
#include "app/widgets/loyalty/desktop_points_dialog.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_stamp_choice.h"
#include "app/models/loyalty_values.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"
#include "app/widgets/loyalty/loyalty_resources.h"
#include "app/widgets/loyalty/points_change.h"
#include "app/widgets/loyalty/points_mode_tabs.h"

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

// The dialog closes on the answer; the new balance reaches the opener through the send itself.
QCoro::Task<> sendIgnoringBalance(std::function<QCoro::Task<double>(QString, double)> send, QString mode, double amount)
{
    // The callback is a by-value parameter, so the coroutine frame keeps it alive while the send
    // is suspended. An exception from the send leaves through the await and reaches whoever awaits
    // this task.
    QCoro::Task<double> sending = send(std::move(mode), amount);
    co_await std::move(sending);
}

} // namespace

MerovinInputFormatter loyaltyAmountFormatter()
{
    // A refused edit puts back the whole previous text instead of stripping characters: typing a
    // second point after "12.5" leaves "12.5".
    return [](const QString& old, const QString& next) { return loyalty_choice::isAmountText(next) ? next : old; };
}

DesktopPointsDialog::DesktopPointsDialog(firestore::Map pass,
                                         std::function<QCoro::Task<double>(QString, double)> onApply, QWidget* parent)
    : SheetBase(parent)
{
    PointsChange::Send sending;
    // Without onApply the sender stays an empty std::function, which PointsChange can test; a
    // lambda around the empty callback would look usable and throw when called.
    if (onApply) {
        sending = [onApply](QString mode, double amount) {
            return sendIgnoringBalance(onApply, std::move(mode), amount);
        };
    }
    // Made before the field, which edits the controller that it owns. The pass is read just here;
    // from then on the balance comes from change_.
    change_ = new PointsChange(loyalty_figures::pointsBalanceOf(&pass), sending, this);
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("desktop-points-dialog"));
    const AppLocalizations& texts = *catalogue();
    MerovinTextFieldOptions options;
    options.controller = change_->amount();
    options.placeholder = texts.points();
    options.keyboardType = MerovinKeyboardType::decimal;
    options.inputFormatters = {loyaltyAmountFormatter()};
    options.textAlign = Qt::AlignHCenter;
    options.autofocus = true;
    options.onSubmitted = [this](const QString&) { apply(); };
    field_ = new MerovinTextField(options);
    field_->setObjectName(QStringLiteral("desktop-points-amount"));
    cancel_ = MerovinButton::secondary(texts.cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("desktop-points-cancel"));
    // Starts without a handler; follow() gives it one once the change is ready.
    confirm_ = new MerovinButton(texts.confirm(), {}, MerovinButton::Variant::primary, MerovinButtonSize::regular);
    confirm_->setObjectName(QStringLiteral("desktop-points-confirm"));
    connect(change_, &PointsChange::changed, this, &DesktopPointsDialog::requestRefresh);
    // Typing goes to follow() and not to a refresh, so a keystroke does not lay the form out
    // again.
    connect(change_, &PointsChange::amountChanged, this, &DesktopPointsDialog::follow);
    connect(change_, &PointsChange::applied, this, [this] { closeMerovinSheet(this); });
    // Has to come last, as refresh() uses the field and both buttons.
    refreshNow();
}

DesktopPointsDialog::~DesktopPointsDialog() = default;

const QString& DesktopPointsDialog::mode() const
{
    return change_->mode();
}

void DesktopPointsDialog::setMode(const QString& mode)
{
    change_->setMode(mode);
}

MerovinTextController* DesktopPointsDialog::amount() const
{
    return change_->amount();
}

double DesktopPointsDialog::current() const
{
    return change_->balance();
}

bool DesktopPointsDialog::busy() const
{
    return change_->busy();
}

bool DesktopPointsDialog::failed() const
{
    return change_->failed();
}

void DesktopPointsDialog::apply()
{
    change_->apply();
}

const AppLocalizations* DesktopPointsDialog::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    // Built on first use and then kept, because callers hold references into it; it stays in the
    // locale of that first use.
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

void DesktopPointsDialog::follow()
{
    const bool busy = change_->busy();
    // An empty function takes the action away, so the button can't send while the change isn't
    // ready.
    confirm_->setOnPressed(change_->ready() ? std::function<void()>([this] { apply(); }) : std::function<void()>());
    confirm_->setBusy(busy);
    // Cancel loses its action during a send, so the dialog stays open to show how it ended.
    cancel_->setOnPressed(busy ? std::function<void()>() : [this] { closeMerovinSheet(this); });
}

void DesktopPointsDialog::refresh()
{
    const AppLocalizations& texts = *catalogue();
    const bool busy = change_->busy();
    QWidget* modes =
        row(QStringLiteral("modes"), QStringList{change_->mode(), busy ? QStringLiteral("busy") : QString()},
            [&] { return pointsModeTabs(texts, change_, QStringLiteral("desktop-points-mode")); });
    // Locked during a send, so the amount on screen remains the one that was sent.
    field_->setEnabled(!busy);
    // A busy or failed change arrives through the refresh and not through amountChanged, so the
    // buttons are brought up to date here too.
    follow();
    SheetFormView view;
    view.title = loyalty_values::numberText(change_->balance()) + QLatin1Char(' ') + texts.points();
    view.rows = {modes, field_};
    view.spacing = kMetrics.sectionGap;
    view.scrollable = true;
    view.maxWidth = kMetrics.pointsSheetWidth;
    view.busy = busy;
    if (change_->failed()) {
        view.notice = row(QStringLiteral("failed"), true, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, texts.pointsUpdateFailed());
            notice->setObjectName(QStringLiteral("desktop-points-failed"));
            return notice;
        });
    }
    view.actions = {cancel_, confirm_};
    // Shown before the tab order is set, since QWidget::setTabOrder needs both widgets in the same
    // window.
    showForm(view);
    form()->setObjectName(QStringLiteral("desktop-points-sheet"));
    // A rebuilt row joins the end of the focus chain: the tabs come before the amount and the buttons.
    if (auto* tabs = qobject_cast<MerovinSegmentedBase*>(modes); tabs && !tabs->segmentViews().isEmpty()) {
        // Each call places its second widget right after its first, so the three calls must run in
        // this order to chain last tab, amount, cancel and confirm.
        QWidget::setTabOrder(tabs->segmentViews().constLast(), field_->editorWidget());
        QWidget::setTabOrder(field_->editorWidget(), cancel_);
        QWidget::setTabOrder(cancel_, confirm_);
    }
}

} // namespace merovin
