/*
 * Asks for a number of days and freezes one pass for that long. The constructor fixes the start
 * time and builds the form; pressing the button leads through freeze() to freezeTask(), which
 * validates, writes on the application's task scope and then informs the caller, closes the sheet
 * and shows a toast. freezing_ blocks a second write while one is running, and checked_ decides
 * whether the field is validated as the user types.
 */
#include "app/screens/members/compact/compact_freeze_pass_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts.h"
#include "app/models/member_record.h"
#include "app/models/pass_freeze_rules.h"
#include "app/providers/members/member_data.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

// days_ is created in the initialiser list because buildFrame(), reached through refreshNow(),
// hands its pointer to the text field and connects to its signal.
CompactFreezePassSheet::CompactFreezePassSheet(firestore::Map pass, FreezePassServices services,
                                               std::function<void()> onFrozen, QWidget* page, QWidget* parent)
    : SheetBase(parent), pass_(std::move(pass)), services_(std::move(services)), onFrozen_(std::move(onFrozen)),
      page_(page), days_(std::make_unique<MerovinTextController>())
{
    setObjectName(QStringLiteral("compact-freeze-sheet"));
    // A clock given in the services takes precedence over the application's. Since the time is
    // read once here, a retry after a failure sends the same start as the first attempt.
    startMs_ = services_.clock ? services_.clock->nowMs() : Clock::instance().nowMs();
    refreshNow();
}

void CompactFreezePassSheet::refresh()
{
    // The frame is built once; what changes is updated in its widgets in place.
    showRows({row(QStringLiteral("frame"), true, [this] { return buildFrame(); })});
}

QWidget* CompactFreezePassSheet::buildFrame()
{
    const ScreenTexts texts(page_);
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* frame = new QWidget();
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(m.padding);
    layout->addWidget(
        new MerovinText(texts->freezePass(), merovinFont(MerovinFontRole::title), palette::color(palette::kWhite)));
    form_ = new MerovinForm();
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(QMargins());
    MerovinTextFieldOptions options;
    options.controller = days_.get();
    options.label = texts->freezeDurationDays();
    options.keyboardType = MerovinKeyboardType::number;
    options.autofocus = true;
    const FreezeDurationMessages messages{texts->enterNumberOfDays(), texts->durationCannotExceed365Days(),
                                          texts->enterValidNumberOfDays()};
    // The messages are captured by value, because the validator is used long after the local texts
    // are gone.
    options.validator = [messages](const QString& value) { return freezeDurationMessage(value, messages); };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("compact-freeze-days"));
    // Once Freeze was pressed, the field's check follows the text.
    connect(days_.get(), &MerovinTextController::changed, field, [this, field] {
        // Before the first press the user can type without seeing errors. The field is the
        // connection's context, so the connection ends with the field.
        if (checked_) {
            field->validate();
        }
    });
    column->addWidget(field);
    layout->addWidget(form_);
    layout->addWidget(new MerovinText(texts->passExpiryExtendedByFreeze(), merovinFont(MerovinFontRole::label),
                                      palette::color(palette::kSecondary), 3));
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(m.gap);
    cancel_ = MerovinButton::secondary(texts->cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("compact-freeze-cancel"));
    confirm_ = new MerovinButton(texts->freezePass(), [this] { freeze(); });
    confirm_->setObjectName(QStringLiteral("compact-freeze-confirm"));
    // Equal stretch factors let the two buttons share the row evenly.
    buttons->addWidget(cancel_, 1);
    buttons->addWidget(confirm_, 1);
    layout->addLayout(buttons);
    return frame;
}

// Defined here because deleting days_ needs the complete MerovinTextController, which the header
// only forward-declares.
CompactFreezePassSheet::~CompactFreezePassSheet() = default;

// Call this after each change of freezing_. The days field stays editable during a write; that
// does no harm to the running freeze, whose day count was read beforehand.
void CompactFreezePassSheet::showBusy()
{
    confirm_->setBusy(freezing_);
    cancel_->setOnPressed(freezing_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
}

// Validation is left to freezeTask(), so that even a press with bad input counts as a press and
// turns on the check while typing.
void CompactFreezePassSheet::freeze()
{
    if (!freezing_) {
        scope_.start([this] { return freezeTask(); });
    }
}

QCoro::Task<> CompactFreezePassSheet::freezeTask()
{
    // Set before validating; otherwise a first press that fails would return without switching on
    // the live check.
    checked_ = true;
    if (!form_->validate()) {
        co_return;
    }
    // Parsing is separate from the form's check, so the result is tested again: "14" goes on as
    // 14, while a result of 0 or less ends here without a write or a toast.
    const qint64 days = freezeDurationDays(days_->text());
    if (days <= 0) {
        co_return;
    }
    // The write gets the catalogue as a raw pointer, so its closure also captures this shared_ptr
    // to keep the texts alive until the write has ended, even without the sheet.
    const std::shared_ptr<AppLocalizations> catalogue = lookupAppLocalizations(AppL10n::locale());
    freezing_ = true;
    showBusy();
    try {
        const std::shared_ptr<const MemberData> data = services_.data;
        const QString passId = recordText(pass_, "id").value_or(QString());
        const qint64 start = startMs_;
        // A freeze under way finishes when the sheet goes first.
        auto write = [data, days, passId, start, catalogue] {
            return MemberData::required(data).freezePass(catalogue.get(), days, passId, start);
        };
        QCoro::Task<std::optional<QString>> writing = TaskScope::application().run(std::move(write));
        const std::optional<QString> notice = co_await std::move(writing);
        // Copied to locals because the sheet may be gone once it is closed, while the toast still
        // needs the page.
        const std::function<void()> onFrozen = onFrozen_;
        const QPointer<QWidget> page = page_;
        if (onFrozen) {
            onFrozen();
        }
        closeMerovinSheet(this);
        if (page) {
            MerovinToastOptions toast;
            // A returned notice means the call succeeded but has something to tell, so its text is
            // shown as a warning. Without one, 14 days give the success toast for 14 days.
            toast.tone = notice ? MerovinToastTone::warning : MerovinToastTone::success;
            showMerovinToast(page, notice.value_or(catalogue->passFrozenForDays(days)), toast);
        }
    } catch (const std::exception&) {
        // Cleared first so that showBusy() gives both buttons back and the user can try again with
        // the days still in the field.
        freezing_ = false;
        showBusy();
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::error;
        showMerovinToast(page_ ? page_.data() : this, friendlyErrorMessage(std::current_exception()), toast);
    }
}

void openCompactFreezePassSheet(QWidget* page, firestore::Map pass, FreezePassServices services,
                                std::function<void()> onFrozen)
{
    // Guards against the page going away before the sheet is built; the sheet then gets a null
    // page and shows its own error toasts over itself.
    QPointer<QWidget> over(page);
    openMerovinSheet(
        page,
        [over, pass, services, onFrozen]() -> QWidget* {
            return new MerovinSheetChrome(new CompactFreezePassSheet(pass, services, onFrozen, over));
        },
        MerovinSheetOptions{}, [](std::any) {});
}

} // namespace merovin
