#include "app/screens/members/dialogs/freeze_pass_dialog.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_text_limits.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/member_record.h"
#include "app/providers/members/member_data.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_resources.h"
#include "app/screens/members/dialogs/sheet_body_fit.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/async/scope_link.h"

#include <QVBoxLayout>

namespace merovin {

namespace {

QString dateText(QDate date)
{
    return DateFormatter::formatDateOnly(DateValue(LocalZone::current().startOfDay(date)));
}

} // namespace

FreezePassDialog::FreezePassDialog(firestore::Map pass, FreezePassServices services, std::function<void()> onFrozen,
                                   QWidget* parent)
    : SheetBase(parent), pass_(std::move(pass)), services_(std::move(services)), onFrozen_(std::move(onFrozen)),
      duration_(std::make_unique<MerovinTextController>())
{
    setObjectName(QStringLiteral("freeze-pass-dialog"));
    ensureMemberDetailsResources();
    const AppLocalizations* texts = catalogue();
    connect(duration_.get(), &MerovinTextController::changed, this, &FreezePassDialog::showState);
    cancel_ = MerovinButton::secondary(texts->cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("freeze-cancel"));
    confirm_ = new MerovinButton(
        texts->freezePass(), [this] { freeze(); }, MerovinButton::Variant::primary, MerovinButtonSize::regular,
        MerovinIcon::filled(QStringLiteral("pause")));
    confirm_->setObjectName(QStringLiteral("freeze-confirm"));

    refreshNow();
    showState();
}

FreezePassDialog::~FreezePassDialog() = default;

Clock& FreezePassDialog::clock() const
{
    return services_.clock ? *services_.clock : Clock::instance();
}

const AppLocalizations* FreezePassDialog::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

void FreezePassDialog::refresh()
{
    const AppLocalizations* texts = catalogue();
    const MemberDetailsMetrics& m = kMemberDetailsMetrics;
    QList<QWidget*> rows{row(QStringLiteral("duration"), true, [&] {
        form_ = new MerovinForm();
        auto* column = new QVBoxLayout(form_);
        column->setContentsMargins(QMargins());
        column->setSpacing(m.freezeGap);

        MerovinTextFieldOptions options;
        options.controller = duration_.get();
        options.label = texts->freezeDuration() + QStringLiteral(" (") + texts->days() + QStringLiteral(")");
        options.placeholder = texts->enterFreezeDuration();
        options.keyboardType = MerovinKeyboardType::number;
        options.inputFormatters = {merovinDigitsOnly()};
        options.autofocus = true;
        const FreezeDurationMessages messages{texts->fieldRequired(), texts->durationCannotExceed365Days(),
                                              texts->invalidNumber()};
        options.validator = [messages](const QString& value) { return freezeDurationMessage(value, messages); };
        options.onSubmitted = [this](const QString&) { freeze(); };
        field_ = new MerovinTextField(options);
        field_->setObjectName(QStringLiteral("freeze-duration"));
        column->addWidget(field_);
        return form_;
    })};
    // The preview follows the typed days, the notice the last failure; each is kept while what it shows stays.
    if (preview_) {
        const FreezePreview& preview = *preview_;
        rows.append(row(QStringLiteral("preview"), preview, [&] {
            auto* lines = new QWidget();
            auto* column = new QVBoxLayout(lines);
            column->setContentsMargins(QMargins());
            column->setSpacing(0);
            const auto infoRow = [](const QString& label, const QString& value, const MerovinIcon& icon) {
                MerovinInfoRowData data;
                data.label = label;
                data.value = value;
                data.icon = icon;
                return data;
            };
            const MerovinInfoRowData period = infoRow(
                texts->freezeActive(), dateText(preview.today) + QStringLiteral(" - ") + dateText(preview.resume),
                MerovinIcon::filled(QStringLiteral("pause")));
            const MerovinInfoRowData from = infoRow(texts->validFrom(), dateText(preview.resume),
                                                    MerovinIcon::filled(QStringLiteral("play_arrow")));
            const MerovinInfoRowData expiry = infoRow(texts->newExpiration(), dateText(preview.newExpiry),
                                                      MerovinIcon::outlined(QStringLiteral("event")));
            for (const MerovinInfoRowData& data : {period, from, expiry}) {
                column->addWidget(new MerovinInfoRow(data));
            }
            auto* notice =
                new MerovinNotice(MerovinNoticeTone::accent, QString(), texts->freezePreview(), nullptr, lines);
            notice->setObjectName(QStringLiteral("freeze-preview"));
            return notice;
        }));
    }
    if (error_) {
        rows.append(row(QStringLiteral("error"), *error_, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *error_);
            notice->setObjectName(QStringLiteral("freeze-error"));
            return notice;
        }));
    }
    SheetFormView view;
    view.title = texts->freezePass();
    view.icon = MerovinIcon::outlined(QStringLiteral("pause_circle"));
    view.rows = {box(QStringLiteral("body"), Qt::Vertical, rows, {}, m.freezeGap)};
    view.scrollable = true;
    view.maxWidth = m.freezeSheetWidth;
    view.actions = {cancel_, confirm_};
    view.busy = freezing_;
    showForm(view);
}

void FreezePassDialog::showState()
{
    cancel_->setOnPressed(freezing_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    confirm_->setBusy(freezing_);
    // Once Freeze was pressed, the field's check follows the text.
    if (checked_) {
        field_->validate();
    }

    const std::optional<FreezePreview> preview =
        freezePreviewOf(pass_, duration_->text(), clock().nowMs(), LocalZone::current());
    preview_ = preview;
    refreshNow();
    fitSheetBody(this);
}

void FreezePassDialog::freeze()
{
    if (freezing_) {
        return;
    }
    scope_.start([this] { return freezePass(); });
}

QCoro::Task<> FreezePassDialog::freezePass()
{
    checked_ = true;
    if (!form_->validate()) {
        fitSheetBody(this); // the field's error shows in full
        co_return;
    }
    const qint64 days = freezeDurationDays(duration_->text());
    if (days <= 0 || freezing_) {
        co_return;
    }
    const std::shared_ptr<AppLocalizations> texts = lookupAppLocalizations(AppL10n::locale());
    freezing_ = true;
    error_.reset();
    showState();
    try {
        const std::shared_ptr<const MemberData> data = services_.data;
        if (!data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        const QString passId = recordText(pass_, "id").value_or(QString());
        const qint64 start = clock().nowMs();
        // Runs in the application's scope: a freeze under way finishes when the dialog goes first.
        auto write = [data, days, passId, start, texts] { return data->freezePass(texts.get(), days, passId, start); };
        QCoro::Task<std::optional<QString>> writing = TaskScope::application().run(std::move(write));
        const std::optional<QString> notice = co_await std::move(writing);
        MerovinToastOptions toast;
        toast.tone = notice ? MerovinToastTone::warning : MerovinToastTone::success;
        showMerovinToast(this, notice.value_or(catalogue()->passFrozenSuccess()), toast);
        const std::function<void()> onFrozen = onFrozen_;
        closeMerovinSheet(this);
        if (onFrozen) {
            onFrozen();
        }
    } catch (const std::exception&) {
        freezing_ = false;
        error_ = catalogue()->failedToFreezePass() + QStringLiteral(": ") + exceptionText(std::current_exception());
        showState();
    }
}

void openFreezePassDialog(QWidget* opener, firestore::Map pass, FreezePassServices services,
                          std::function<void()> onFrozen)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kMemberDetailsMetrics.freezeSheetWidth;
    openMerovinSheet(
        opener, [pass, services, onFrozen]() -> QWidget* { return new FreezePassDialog(pass, services, onFrozen); },
        options, [](std::any) {});
}

} // namespace merovin
