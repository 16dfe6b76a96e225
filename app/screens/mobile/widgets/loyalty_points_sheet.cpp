#include "app/screens/mobile/widgets/loyalty_points_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_stamp_choice.h"
#include "app/models/loyalty_values.h"
#include "app/utils/exception_text.h"
#include "app/widgets/loyalty/desktop_points_dialog.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"
#include "app/widgets/loyalty/loyalty_resources.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

} // namespace

LoyaltyPointsSheet::LoyaltyPointsSheet(firestore::Map pass, std::function<QCoro::Task<>(QString, double)> onApply,
                                       QWidget* parent)
    : QWidget(parent), onApply_(std::move(onApply)), current_(loyalty_figures::pointsBalanceOf(&pass)),
      amount_(std::make_unique<MerovinTextController>())
{
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("loyalty-points-sheet"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    connect(amount_.get(), &MerovinTextController::changed, this, &LoyaltyPointsSheet::follow);
    rebuild();
}

LoyaltyPointsSheet::~LoyaltyPointsSheet() = default;

const AppLocalizations* LoyaltyPointsSheet::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

void LoyaltyPointsSheet::setMode(const QString& mode)
{
    if (busy_ || mode == mode_) {
        return;
    }
    mode_ = mode;
    rebuild();
}

void LoyaltyPointsSheet::follow()
{
    if (!confirm_) {
        return;
    }
    const bool ready = !busy_ && loyalty_choice::amountOf(amount_->text()).has_value();
    confirm_->setOnPressed(ready ? std::function<void()>([this] { apply(); }) : std::function<void()>());
    confirm_->setBusy(busy_);
}

void LoyaltyPointsSheet::apply()
{
    const std::optional<double> typed = loyalty_choice::amountOf(amount_->text());
    if (!typed || busy_ || !onApply_) {
        return;
    }
    const double amount = loyalty_figures::pointsAmountToSend(*typed, current_, mode_);
    scope_.start([this, amount] { return applying(amount); });
}

QCoro::Task<> LoyaltyPointsSheet::applying(double amount)
{
    busy_ = true;
    rebuild();
    const QString mode = mode_;
    try {
        // The write finishes even when the sheet goes first.
        auto send = [apply = onApply_, mode, amount] { return apply(mode, amount); };
        QCoro::Task<> sending = TaskScope::application().run(std::move(send));
        co_await std::move(sending);
        closeMerovinSheet(this);
        co_return;
    } catch (...) {
        rethrowIfCancelled();
        qCWarning(lcError).noquote() << QStringLiteral("Points update failed (%1 %2): %3")
                                            .arg(mode, loyalty_values::numberText(amount),
                                                 exceptionText(std::current_exception()));
    }
    busy_ = false;
    rebuild();
    MerovinToastOptions toast;
    toast.tone = MerovinToastTone::error;
    showMerovinToast(this, catalogue()->pointsUpdateFailed(), toast);
}

void LoyaltyPointsSheet::rebuild()
{
    const AppLocalizations& texts = *catalogue();
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setSpacing(kMetrics.sectionGap);
    auto* balance = new MerovinText(loyalty_values::numberText(current_) + QLatin1Char(' ') + texts.points(),
                                    merovinFont(kMetrics.titleFont, 600), Qt::white);
    balance->setObjectName(QStringLiteral("points-balance"));
    balance->setAlignment(Qt::AlignHCenter);
    column->addWidget(balance);
    const QList<MerovinSegment<QString>> segments = {{QStringLiteral("add"), texts.add(), {}},
                                                     {QStringLiteral("subtract"), texts.subtract(), {}},
                                                     {QStringLiteral("set"), texts.setTo(), {}}};
    auto* modes = new MerovinSegmented<QString>(
        segments, mode_, busy_ ? std::function<void(const QString&)>() : [this](const QString& m) { setMode(m); },
        true);
    modes->setObjectName(QStringLiteral("points-mode"));
    column->addWidget(modes);

    MerovinTextFieldOptions options;
    options.controller = amount_.get();
    options.placeholder = texts.points();
    options.keyboardType = MerovinKeyboardType::decimal;
    options.inputFormatters = {loyaltyAmountFormatter()};
    options.textAlign = Qt::AlignHCenter;
    options.autofocus = true;
    options.enabled = !busy_;
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("points-amount"));
    column->addWidget(field);

    auto* confirm = new MerovinButton(texts.confirm(), {}, MerovinButton::Variant::primary);
    confirm->setObjectName(QStringLiteral("points-confirm"));
    confirm->setFixedHeight(kMetrics.confirmHeight);
    confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(confirm);
    confirm_ = confirm;
    follow();

    auto* chrome = new MerovinSheetChrome(body, this);
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = chrome;
    layout_->addWidget(chrome);
    if (isVisible() && !busy_) {
        field->setFocus();
    }
}

} // namespace merovin
