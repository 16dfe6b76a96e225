#include "app/widgets/loyalty/desktop_points_dialog.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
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

#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

// The dialog closes on the answer; the new balance reaches the opener through the send itself.
QCoro::Task<> sendIgnoringBalance(std::function<QCoro::Task<double>(QString, double)> send, QString mode, double amount)
{
    QCoro::Task<double> sending = send(std::move(mode), amount);
    co_await std::move(sending);
}

} // namespace

MerovinInputFormatter loyaltyAmountFormatter()
{
    return [](const QString& old, const QString& next) { return loyalty_choice::isAmountText(next) ? next : old; };
}

DesktopPointsDialog::DesktopPointsDialog(firestore::Map pass,
                                         std::function<QCoro::Task<double>(QString, double)> onApply, QWidget* parent)
    : QWidget(parent)
{
    PointsChange::Send sending;
    if (onApply) {
        sending = [onApply](QString mode, double amount) {
            return sendIgnoringBalance(onApply, std::move(mode), amount);
        };
    }
    change_ = new PointsChange(loyalty_figures::pointsBalanceOf(&pass), sending, this);
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("desktop-points-dialog"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    connect(change_, &PointsChange::changed, this, &DesktopPointsDialog::rebuild);
    connect(change_, &PointsChange::applied, this, [this] { closeMerovinSheet(this); });
    rebuild();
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
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

void DesktopPointsDialog::rebuild()
{
    const AppLocalizations& texts = *catalogue();
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(QMargins());
    column->setSpacing(kMetrics.sectionGap);
    const bool busy = change_->busy();
    column->addWidget(pointsModeTabs(texts, change_, QStringLiteral("desktop-points-mode")));

    MerovinTextFieldOptions options;
    options.controller = change_->amount();
    options.placeholder = texts.points();
    options.keyboardType = MerovinKeyboardType::decimal;
    options.inputFormatters = {loyaltyAmountFormatter()};
    options.textAlign = Qt::AlignHCenter;
    options.autofocus = true;
    options.enabled = !busy;
    options.onSubmitted = [this](const QString&) { apply(); };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("desktop-points-amount"));
    column->addWidget(field);

    MerovinFormSheetData data;
    data.title = loyalty_values::numberText(change_->balance()) + QLatin1Char(' ') + texts.points();
    data.body = body;
    data.scrollable = true;
    data.maxWidth = kMetrics.pointsSheetWidth;
    data.busy = busy;
    if (change_->failed()) {
        data.notice = new MerovinNotice(MerovinNoticeTone::error, texts.pointsUpdateFailed());
        data.notice->setObjectName(QStringLiteral("desktop-points-failed"));
    }
    auto* cancel = MerovinButton::secondary(
        texts.cancel(), busy ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    cancel->setObjectName(QStringLiteral("desktop-points-cancel"));
    auto* confirm =
        new MerovinButton(texts.confirm(), {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, busy);
    confirm->setObjectName(QStringLiteral("desktop-points-confirm"));
    const QPointer<MerovinButton> confirmButton(confirm);
    const auto follow = [this, confirmButton] {
        if (confirmButton) {
            confirmButton->setOnPressed(change_->ready() ? std::function<void()>([this] { apply(); })
                                                         : std::function<void()>());
        }
    };
    follow();
    connect(change_, &PointsChange::amountChanged, confirm, follow);
    data.actions = {cancel, confirm};

    auto* sheet = new MerovinFormSheet(data, this);
    sheet->setObjectName(QStringLiteral("desktop-points-sheet"));
    if (sheet_) {
        layout_->removeWidget(sheet_);
        sheet_->hide();
        sheet_->deleteLater();
    }
    sheet_ = sheet;
    layout_->addWidget(sheet);
    if (isVisible() && !busy) {
        field->setFocus();
    }
}

} // namespace merovin
