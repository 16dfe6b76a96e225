/*
 * Builds the sheet that edits a member's contact fields and writes only what compactMemberChanges
 * finds to send. openCompactEditMemberDialog puts the dialog into a sheet, and the constructor
 * fills it through buildFrame. Save goes from the button through save() to saveTask(), which runs
 * the write on the application's task scope and then reports back to the caller, the sheet and the
 * page. saving_ is the state that ties these together: it blocks a second save, and showBusy()
 * carries it over to the widgets whenever it changes.
 */
#include "app/screens/members/compact/compact_edit_member_dialog.h"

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
#include "app/models/compact_member_edit.h"
#include "app/providers/members/member_data.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/utils/dial_code.h"
#include "app/utils/friendly_error.h"
#include "platform/async/clock.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const CompactMemberMetrics& kMetrics = kCompactMemberMetrics;

} // namespace

// The dialog keeps its own copy of the record as the baseline for the changes. page_ is a
// QPointer, so it turns null by itself if the page is destroyed while the sheet is open.
CompactEditMemberDialog::CompactEditMemberDialog(MemberRecord member, std::shared_ptr<const MemberData> data,
                                                 std::function<void(const MemberRecord&)> onSaved, QWidget* page,
                                                 QWidget* parent)
    : SheetBase(parent), member_(std::move(member)), data_(std::move(data)), onSaved_(std::move(onSaved)), page_(page)
{
    setObjectName(QStringLiteral("compact-edit-member"));
    refreshNow();
}

void CompactEditMemberDialog::refresh()
{
    // The frame is built once; what changes is updated in its widgets in place.
    showRows({row(QStringLiteral("frame"), true, [this] { return buildFrame(); })});
}

// Fills form_, fields_, inputs_, cancel_ and confirm_, which save() and showBusy() use without a
// null check. It appends to fields_ and inputs_ without clearing them, so it may run only once per
// dialog.
QWidget* CompactEditMemberDialog::buildFrame()
{
    const ScreenTexts texts(page_);
    auto* frame = new QWidget();
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kMetrics.padding);
    layout->addWidget(new MerovinText(texts->editMemberTitle(), merovinFont(MerovinFontRole::title),
                                      palette::color(palette::kWhite)));
    form_ = new MerovinForm();
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(QMargins());
    column->setSpacing(kMetrics.padding);
    // A member without a template has no fields; Save then sends no change.
    if (recordString(member_, "templateId")) {
        struct Field {
            const char* id;
            QString label;
            MerovinKeyboardType keyboard;
        };
        // Each id serves three purposes: the key read from the record, the key under which the
        // typed text is handed on for saving, and the end of the widget's object name. "email"
        // gives "compact-edit-email".
        const Field fields[] = {{"name", texts->editMemberFieldName(), MerovinKeyboardType::name},
                                {"email", texts->email(), MerovinKeyboardType::email},
                                {"phone", texts->editMemberFieldPhone(), MerovinKeyboardType::phone}};
        for (const Field& field : fields) {
            // The controller lives on the heap, so the raw pointer given to the text field stays
            // valid when the unique_ptr moves into fields_ below.
            auto controller = std::make_unique<MerovinTextController>();
            controller->setText(recordText(member_, field.id).value_or(QString()));
            MerovinTextFieldOptions options;
            options.controller = controller.get();
            options.label = field.label;
            options.keyboardType = field.keyboard;
            if (field.keyboard == MerovinKeyboardType::phone) {
                // An empty phone is accepted so that a number can be cleared; three spaces also
                // pass, since the text is trimmed first. Other text must look like a phone number.
                // The message is captured by value because texts ends with this method.
                options.validator = [invalid = texts->invalidPhoneNumber()](const QString& value) {
                    return value.trimmed().isEmpty() || looksLikePhoneNumber(value) ? std::nullopt
                                                                                    : std::optional<QString>(invalid);
                };
            }
            auto* input = new MerovinTextField(options);
            input->setObjectName(QStringLiteral("compact-edit-") + QString::fromLatin1(field.id));
            column->addWidget(input);
            inputs_.push_back(input);
            fields_.emplace_back(QString::fromLatin1(field.id), std::move(controller));
        }
    }
    layout->addWidget(form_);
    // An absent or null id is simply a member without a template and gets no message. A stored
    // value of another type, such as the integer 7, leads to the error toast.
    if (const firestore::Value* stored = member_.find("templateId");
        stored && !stored->isNull() && !stored->isString()) {
        // A template id that is no text names no template: the dialog stays without fields and says so once
        // it is shown.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The page is looked up again when the queued call runs, because it may have gone
                // since the frame was built; the toast then falls back to the dialog. With the
                // dialog as its context, the call is dropped if the dialog is destroyed first.
                const ScreenTexts shown(page_.data());
                MerovinToastOptions toast;
                toast.tone = MerovinToastTone::error;
                showMerovinToast(page_ ? page_.data() : this,
                                 shown->editMemberErrorLoadingTemplate(QStringLiteral("templateId is not a text")),
                                 toast);
            },
            Qt::QueuedConnection);
    }
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(kMetrics.gap);
    cancel_ = MerovinButton::text(texts->editMemberCancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("compact-edit-cancel"));
    confirm_ = new MerovinButton(texts->editMemberSave(), [this] { save(); });
    confirm_->setObjectName(QStringLiteral("compact-edit-save"));
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);
    return frame;
}

// Defined here because the header only forward-declares MerovinTextController, and the unique_ptrs
// in fields_ need the complete type to delete it.
CompactEditMemberDialog::~CompactEditMemberDialog() = default;

// The dialog keeps ownership of the returned controller, so callers must not delete it or hold it
// beyond the dialog's life.
MerovinTextController* CompactEditMemberDialog::field(const QString& id) const
{
    for (const auto& [key, controller] : fields_) {
        if (key == id) {
            return controller.get();
        }
    }
    return nullptr;
}

// Must follow each change of saving_, since nothing else brings the widgets in line with it.
void CompactEditMemberDialog::showBusy()
{
    confirm_->setBusy(saving_);
    // Cancel loses its handler during a write and gets the same one back afterwards, so a change
    // to closing belongs here and in buildFrame alike.
    cancel_->setOnPressed(saving_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    for (QWidget* input : inputs_) {
        input->setEnabled(!saving_);
    }
}

// saving_ is set in saveTask() and not here, so this test stops a press that comes while a write
// is under way.
void CompactEditMemberDialog::save()
{
    if (!saving_ && form_->validate()) {
        scope_.start([this] { return saveTask(); });
    }
}

QCoro::Task<> CompactEditMemberDialog::saveTask()
{
    if (!form_->validate()) {
        co_return;
    }
    saving_ = true;
    showBusy();
    // Held for the whole task, so the notice after the write uses the language that was set when
    // the save began.
    const std::shared_ptr<AppLocalizations> catalogue = lookupAppLocalizations(AppL10n::locale());
    try {
        std::vector<std::pair<QString, QString>> typed;
        // The texts are copied before the first suspension, and the inputs are disabled by then,
        // so what is written is what the user saw on pressing Save.
        for (const auto& [id, controller] : fields_) {
            typed.emplace_back(id, controller->text());
        }
        const firestore::Map changes = compactMemberChanges(member_, typed);
        const QString memberId = recordString(member_, "id").value_or(QString());
        // Thrown inside the try block so that a record without an id takes the same way out as a
        // failed write: the dialog becomes usable again and an error toast appears.
        if (memberId.isEmpty()) {
            throw Error({"members", "no-id"}, UserText{catalogue->memberNotFound().toStdString()});
        }
        // The write runs on the application's scope and may outlast the dialog, so it captures
        // copies and never this.
        const std::shared_ptr<const MemberData> data = data_;
        QCoro::Task<> writing = TaskScope::application().run(
            [memberId, changes, data] { return MemberData::required(data).updateMember(memberId, changes); });
        co_await std::move(writing);
        // The new record is put together locally instead of being read back: a stored {name: A,
        // phone: 1} with the change {phone: 2} becomes {name: A, phone: 2}.
        MemberRecord updated = member_;
        for (const firestore::MapEntry& entry : changes) {
            updated.set(entry.key, entry.value);
        }
        updated.set("updated", int64_t(Clock::instance().nowMs()));
        // The callback and page are copied out of the dialog, so the notice after closing needs no
        // member. saving_ stays true on success, which keeps Save blocked until the sheet is gone.
        const std::function<void(const MemberRecord&)> onSaved = onSaved_;
        const QPointer<QWidget> page = page_;
        if (onSaved) {
            onSaved(updated);
        }
        closeMerovinSheet(this);
        if (page) {
            MerovinToastOptions toast;
            toast.tone = MerovinToastTone::success;
            showMerovinToast(page, catalogue->editMemberUpdateSuccess(), toast);
        }
    } catch (const std::exception&) {
        // Cleared before showBusy() so that the inputs, Save and Cancel work again for another
        // try.
        saving_ = false;
        showBusy();
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::error;
        showMerovinToast(page_ ? page_.data() : this,
                         catalogue->editMemberErrorUpdating(friendlyErrorMessage(std::current_exception())), toast);
    }
}

void openCompactEditMemberDialog(QWidget* page, MemberRecord member, std::shared_ptr<const MemberData> data,
                                 std::function<void(const MemberRecord&)> onSaved)
{
    // The sheet builder holds copies and a guarded page pointer, so it does not depend on this
    // function's arguments still being there when it runs. The sheet's own result is ignored;
    // success is reported through onSaved.
    QPointer<QWidget> over(page);
    openMerovinSheet(
        page,
        [over, member, data, onSaved]() -> QWidget* {
            return new MerovinSheetChrome(new CompactEditMemberDialog(member, data, onSaved, over));
        },
        MerovinSheetOptions{}, [](std::any) {});
}

} // namespace merovin
