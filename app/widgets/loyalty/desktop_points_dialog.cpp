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
#include "app/log/log_categories.h"
#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_stamp_choice.h"
#include "app/models/loyalty_values.h"
#include "app/utils/exception_text.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"
#include "app/widgets/loyalty/loyalty_resources.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

} // namespace

MerovinInputFormatter loyaltyAmountFormatter()
{
    return [](const QString& old, const QString& next) { return loyalty_choice::isAmountText(next) ? next : old; };
}

DesktopPointsDialog::DesktopPointsDialog(firestore::Map pass,
                                         std::function<QCoro::Task<double>(QString, double)> onApply, QWidget* parent)
    : QWidget(parent), onApply_(std::move(onApply)), current_(loyalty_figures::pointsBalanceOf(&pass)),
      amount_(std::make_unique<MerovinTextController>())
{
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("desktop-points-dialog"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    rebuild();
}

DesktopPointsDialog::~DesktopPointsDialog() = default;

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

void DesktopPointsDialog::setMode(const QString& mode)
{
    if (busy_ || mode == mode_) {
        return;
    }
    mode_ = mode;
    rebuild();
}

void DesktopPointsDialog::apply()
{
    const std::optional<double> typed = loyalty_choice::amountOf(amount_->text());
    if (!typed || busy_ || !onApply_) {
        return;
    }
    const double amount = loyalty_figures::pointsAmountToSend(*typed, current_, mode_);
    scope_.start([this, amount] { return applying(amount); });
}

QCoro::Task<> DesktopPointsDialog::applying(double amount)
{
    busy_ = true;
    failed_ = false;
    rebuild();
    const QString mode = mode_;
    try {
        // The write finishes even when the dialog goes first.
        auto send = [apply = onApply_, mode, amount] { return apply(mode, amount); };
        QCoro::Task<double> sending = TaskScope::application().run(std::move(send));
        co_await std::move(sending);
        busy_ = false;
        closeMerovinSheet(this);
        co_return;
    } catch (...) {
        rethrowIfCancelled();
        qCWarning(lcError).noquote() << QStringLiteral("Points update failed (%1 %2): %3")
                                            .arg(mode, loyalty_values::numberText(amount),
                                                 exceptionText(std::current_exception()));
        failed_ = true;
    }
    busy_ = false;
    rebuild();
}

void DesktopPointsDialog::rebuild()
{
    const AppLocalizations& texts = *catalogue();
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(QMargins());
    column->setSpacing(kMetrics.sectionGap);
    const QList<MerovinSegment<QString>> segments = {{QStringLiteral("add"), texts.add(), {}},
                                                     {QStringLiteral("subtract"), texts.subtract(), {}},
                                                     {QStringLiteral("set"), texts.setTo(), {}}};
    auto* modes = new MerovinSegmented<QString>(
        segments, mode_, busy_ ? std::function<void(const QString&)>() : [this](const QString& m) { setMode(m); },
        true);
    modes->setObjectName(QStringLiteral("desktop-points-mode"));
    column->addWidget(modes);

    MerovinTextFieldOptions options;
    options.controller = amount_.get();
    options.placeholder = texts.points();
    options.keyboardType = MerovinKeyboardType::decimal;
    options.inputFormatters = {loyaltyAmountFormatter()};
    options.textAlign = Qt::AlignHCenter;
    options.autofocus = true;
    options.enabled = !busy_;
    options.onSubmitted = [this](const QString&) { apply(); };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("desktop-points-amount"));
    column->addWidget(field);

    MerovinFormSheetData data;
    data.title = loyalty_values::numberText(current_) + QLatin1Char(' ') + texts.points();
    data.body = body;
    data.scrollable = true;
    data.maxWidth = kMetrics.pointsSheetWidth;
    data.busy = busy_;
    if (failed_) {
        data.notice = new MerovinNotice(MerovinNoticeTone::error, texts.pointsUpdateFailed());
        data.notice->setObjectName(QStringLiteral("desktop-points-failed"));
    }
    auto* cancel = MerovinButton::secondary(
        texts.cancel(), busy_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    cancel->setObjectName(QStringLiteral("desktop-points-cancel"));
    auto* confirm =
        new MerovinButton(texts.confirm(), {}, MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, busy_);
    confirm->setObjectName(QStringLiteral("desktop-points-confirm"));
    const QPointer<MerovinButton> confirmButton(confirm);
    const auto follow = [this, confirmButton] {
        if (confirmButton) {
            const bool ready = !busy_ && loyalty_choice::amountOf(amount_->text()).has_value();
            confirmButton->setOnPressed(ready ? std::function<void()>([this] { apply(); }) : std::function<void()>());
        }
    };
    follow();
    connect(amount_.get(), &MerovinTextController::changed, confirm, follow);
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
    if (isVisible() && !busy_) {
        field->setFocus();
    }
}

} // namespace merovin
