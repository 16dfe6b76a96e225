/*
 * Shows the points balance with mode tabs, an amount field and Confirm, and leaves the rules of
 * the change to a PointsChange that it creates. Edits and presses go into that object, and its
 * signals come back: changed requests a refresh of the rows, amountChanged touches just the
 * button, applied closes the sheet, and refused shows an error toast. The field and the button are
 * made once in the constructor and reused by refresh(), so they must exist before the first
 * refreshNow().
 */
#include "app/screens/mobile/widgets/loyalty_points_sheet.h"

#include "app/design/theme/merovin_font_specs.h"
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
#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_values.h"
#include "app/widgets/loyalty/desktop_points_dialog.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"
#include "app/widgets/loyalty/loyalty_resources.h"
#include "app/widgets/loyalty/points_change.h"
#include "app/widgets/loyalty/points_mode_tabs.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

} // namespace

// The balance is read from pass here and handed to PointsChange; the sheet keeps no pass of its
// own, so current() answers from the change.
LoyaltyPointsSheet::LoyaltyPointsSheet(firestore::Map pass, std::function<QCoro::Task<>(QString, double)> onApply,
                                       QWidget* parent)
    : SheetBase(parent), change_(new PointsChange(loyalty_figures::pointsBalanceOf(&pass), std::move(onApply), this))
{
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("loyalty-points-sheet"));
    const AppLocalizations& texts = *catalogue();
    MerovinTextFieldOptions options;
    // The field edits the change's own controller, so amount() and the field work on the same
    // text.
    options.controller = change_->amount();
    options.placeholder = texts.points();
    options.keyboardType = MerovinKeyboardType::decimal;
    options.inputFormatters = {loyaltyAmountFormatter()};
    options.textAlign = Qt::AlignHCenter;
    options.autofocus = true;
    field_ = new MerovinTextField(options);
    field_->setObjectName(QStringLiteral("points-amount"));
    confirm_ = new MerovinButton(texts.confirm(), {}, MerovinButton::Variant::primary);
    confirm_->setObjectName(QStringLiteral("points-confirm"));
    confirm_->setFixedHeight(kMetrics.confirmHeight);
    confirm_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(change_, &PointsChange::changed, this, &LoyaltyPointsSheet::requestRefresh);
    // Runs follow() alone: a new amount alters whether Confirm can be pressed, not the rows.
    connect(change_, &PointsChange::amountChanged, this, &LoyaltyPointsSheet::follow);
    connect(change_, &PointsChange::applied, this, [this] { closeMerovinSheet(this); });
    connect(change_, &PointsChange::refused, this, [this] {
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::error;
        showMerovinToast(this, catalogue()->pointsUpdateFailed(), toast);
    });
    refreshNow();
}

// Defined here because the header only forward-declares AppLocalizations, and deleting
// fallbackTexts_ needs the complete type.
LoyaltyPointsSheet::~LoyaltyPointsSheet() = default;

const QString& LoyaltyPointsSheet::mode() const
{
    return change_->mode();
}

void LoyaltyPointsSheet::setMode(const QString& mode)
{
    change_->setMode(mode);
}

MerovinTextController* LoyaltyPointsSheet::amount() const
{
    return change_->amount();
}

double LoyaltyPointsSheet::current() const
{
    return change_->balance();
}

bool LoyaltyPointsSheet::busy() const
{
    return change_->busy();
}

void LoyaltyPointsSheet::apply()
{
    change_->apply();
}

// Prefers the texts found for this widget. Otherwise it loads those of AppL10n's locale once and
// keeps them, so later calls reuse the locale of the first load. The caller does not own the
// result.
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

// An empty callback takes the press away while the change is not ready. refresh() calls this too,
// so the button also follows a change of mode or busy.
void LoyaltyPointsSheet::follow()
{
    confirm_->setOnPressed(change_->ready() ? std::function<void()>([this] { apply(); }) : std::function<void()>());
    confirm_->setBusy(change_->busy());
}

void LoyaltyPointsSheet::refresh()
{
    const AppLocalizations& texts = *catalogue();
    const bool busy = change_->busy();
    QWidget* balance = row(QStringLiteral("balance"), change_->balance(), [&] {
        auto* text = new MerovinText(loyalty_values::numberText(change_->balance()) + QLatin1Char(' ') + texts.points(),
                                     merovinFont(kLoyaltyDialogTitleFont), Qt::white);
        text->setObjectName(QStringLiteral("points-balance"));
        text->setAlignment(Qt::AlignHCenter);
        return text;
    });
    // Busy belongs to the row's value beside the mode, since tabs built before a send could
    // otherwise be kept unchanged during it.
    QWidget* modes =
        row(QStringLiteral("modes"), QStringList{change_->mode(), busy ? QStringLiteral("busy") : QString()},
            [&] { return pointsModeTabs(texts, change_, QStringLiteral("points-mode")); });
    field_->setEnabled(!busy);
    follow();
    // A rebuilt row joins the end of the focus chain: the tabs come before the amount and Confirm.
    if (auto* tabs = qobject_cast<MerovinSegmentedBase*>(modes); tabs && !tabs->segmentViews().isEmpty()) {
        QWidget::setTabOrder(tabs->segmentViews().constLast(), field_->editorWidget());
        QWidget::setTabOrder(field_->editorWidget(), confirm_);
    }
    QWidget* rows =
        box(QStringLiteral("body"), Qt::Vertical, {balance, modes, field_, confirm_}, QMargins(), kMetrics.sectionGap);
    // The chrome is built on the first call only, so later calls count on box() giving back the
    // same widget for its key.
    if (chrome_ == nullptr) {
        // The body keeps the style's margins around the rows.
        auto* body = new QWidget();
        auto* column = new QVBoxLayout(body);
        column->setSpacing(0);
        column->addWidget(rows);
        chrome_ = new MerovinSheetChrome(body);
    }
    showRows({chrome_});
}

} // namespace merovin
