#include "app/screens/members/dialogs/edit_member_dialog.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/member_form_fields.h"
#include "app/providers/members/member_data.h"
#include "app/providers/templates_provider.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/screens/members/details/member_details_resources.h"
#include "app/screens/members/dialogs/sheet_body_fit.h"
#include "app/utils/dial_code.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QStyle>
#include <stdexcept>

namespace merovin {

namespace {

std::unique_ptr<MerovinTextController> controllerOf(const MemberRecord& member, const char* key)
{
    return std::make_unique<MerovinTextController>(recordText(member, key).value_or(QString()));
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

EditMemberDialog::EditMemberDialog(MemberRecord member, EditMemberServices services, std::function<void()> onSaved,
                                   QWidget* parent)
    : SheetBase(parent), member_(std::move(member)), services_(std::move(services)), onSaved_(std::move(onSaved)),
      name_(controllerOf(member_, "name")), email_(controllerOf(member_, "email")),
      phone_(controllerOf(member_, "phone"))
{
    setObjectName(QStringLiteral("edit-member-dialog"));
    ensureMemberDetailsResources();
    const AppLocalizations* texts = catalogue();
    cancel_ = MerovinButton::secondary(texts->cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("edit-member-cancel"));
    saveButton_ = new MerovinButton(texts->saveChanges(), [this] { save(); });
    saveButton_->setObjectName(QStringLiteral("edit-member-save"));
    refreshNow();
    scope_.start([this] { return loadFormFields(); });
}

EditMemberDialog::~EditMemberDialog() = default;

const AppLocalizations* EditMemberDialog::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

MerovinTextController* EditMemberDialog::fieldController(const QString& id) const
{
    const auto it = fields_.find(id);
    return it == fields_.end() ? nullptr : it->second.get();
}

QCoro::Task<> EditMemberDialog::loadFormFields()
{
    loading_ = true;
    loadError_.reset();
    requestRefresh();
    try {
        const std::optional<QString> templateId = recordText(member_, "templateId");
        if (!templateId) {
            throw Error({"templates", "no-id"}, "Template ID is missing from member data");
        }
        if (services_.templates && !services_.templates->templates().empty() &&
            templateWithId(services_.templates->templates(), templateId) == nullptr) {
            throw Error({"templates", "not-found"}, ("Template not found: " + *templateId).toStdString());
        }
        if (!services_.data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        QCoro::Task<TemplateRecord> reading = services_.data->passTemplate(*templateId);
        const TemplateRecord record = co_await std::move(reading);
        plan_ = editFormPlanOf(fieldsFromTemplateData(record));
        fields_.clear();
        for (const FormField& field : plan_.offered) {
            const QString id = recordText(field, "id").value_or(QString());
            fields_[id] =
                std::make_unique<MerovinTextController>(recordText(member_, id.toStdString()).value_or(QString()));
        }
        loading_ = false;
    } catch (const std::exception&) {
        const QString reason = exceptionText(std::current_exception());
        qCDebug(lcMembers).noquote() << "Error loading form fields: " + reason;
        loading_ = false;
        loadError_ = catalogue()->failedToLoadFormFields(reason);
    }
    ++formGeneration_;
    requestRefresh();
}

QWidget* EditMemberDialog::textField(MerovinTextController* controller, const QString& key, const QString& label,
                                     const QString& placeholder, bool required, bool email, int keyboard)
{
    const AppLocalizations* texts = catalogue();
    MerovinTextFieldOptions options;
    options.controller = controller;
    options.label = label;
    options.placeholder = placeholder;
    options.required = required;
    options.keyboardType = static_cast<MerovinKeyboardType>(keyboard);
    const QString requiredText = texts->fieldRequired();
    const QString invalidText = texts->invalidEmail();
    const bool phone = options.keyboardType == MerovinKeyboardType::phone;
    const QString invalidPhoneText = texts->invalidPhoneNumber();
    options.validator = [required, email, phone, requiredText, invalidText,
                         invalidPhoneText](const QString& value) -> std::optional<QString> {
        if ((required || email) && blank(value)) {
            return requiredText;
        }
        if (email && !isEditableEmail(value.trimmed())) {
            return invalidText;
        }
        if (phone && !blank(value) && !looksLikePhoneNumber(value)) {
            return invalidPhoneText;
        }
        return std::nullopt;
    };
    auto* field = new MerovinTextField(options);
    field->setObjectName(key);
    return field;
}

void EditMemberDialog::refresh()
{
    const AppLocalizations* texts = catalogue();
    const MemberDetailsMetrics& m = kMemberDetailsMetrics;
    cancel_->setOnPressed(saving_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    saveButton_->setBusy(saving_);
    saveButton_->setOnPressed(loading_ || loadError_ ? std::function<void()>() : [this] { save(); });
    QList<QWidget*> rows;
    if (loading_) {
        rows.append(row(QStringLiteral("loading"), true, [&] {
            auto* holder = new QWidget();
            auto* centre = new QVBoxLayout(holder);
            centre->addWidget(new MerovinLoader(m.sectionLoader), 0, Qt::AlignCenter);
            return holder;
        }));
    } else if (loadError_) {
        rows.append(row(QStringLiteral("load-error"), *loadError_, [&] {
            auto* error =
                new MerovinErrorState(*loadError_, [this] { scope_.start([this] { return loadFormFields(); }); });
            error->setObjectName(QStringLiteral("edit-member-load-error"));
            return error;
        }));
    } else {
        // The form of one load of the fields, kept while it is saved and after a failed save, as typed.
        rows.append(row(QStringLiteral("form"), formGeneration_, [&] {
            form_ = new MerovinForm();
            auto* standard = new QWidget();
            auto* left = new QVBoxLayout(standard);
            left->setContentsMargins(QMargins());
            left->setSpacing(m.editFieldGap);
            left->addWidget(textField(name_.get(), QStringLiteral("edit-member-name"), texts->fullName(),
                                      texts->enterFullName(), plan_.nameRequired, false,
                                      int(MerovinKeyboardType::name)));
            left->addWidget(textField(phone_.get(), QStringLiteral("edit-member-phone"), texts->phoneNumber(),
                                      texts->enterPhoneNumber(), plan_.phoneRequired, false,
                                      int(MerovinKeyboardType::phone)));
            if (plan_.emailRequired) {
                left->addWidget(textField(email_.get(), QStringLiteral("edit-member-email"), texts->email(),
                                          texts->enterEmail(), true, true, int(MerovinKeyboardType::email)));
            }
            left->addStretch(1);
            auto* outer = new QBoxLayout(QBoxLayout::TopToBottom, form_);
            outer->setContentsMargins(QMargins());
            outer->setSpacing(m.editColumnGap);
            outer->addWidget(standard, 1, Qt::AlignTop);
            if (!plan_.offered.empty()) {
                auto* extra = new QWidget();
                auto* right = new QVBoxLayout(extra);
                right->setContentsMargins(QMargins());
                right->setSpacing(m.editFieldGap);
                right->addWidget(new MerovinText(texts->additionalInformation().toUpper(),
                                                 merovinFont(MerovinFontRole::captionStrong),
                                                 palette::color(palette::kSecondary)));
                for (const FormField& field : plan_.offered) {
                    const QString id = recordText(field, "id").value_or(QString());
                    const FormFieldKind kind = formFieldKind(field, true);
                    const MerovinKeyboardType keyboard = kind == FormFieldKind::emailText   ? MerovinKeyboardType::email
                                                         : kind == FormFieldKind::phoneText ? MerovinKeyboardType::phone
                                                         : kind == FormFieldKind::nameText  ? MerovinKeyboardType::name
                                                                                            : MerovinKeyboardType::text;
                    right->addWidget(textField(fieldController(id), QStringLiteral("edit-member-field-") + id,
                                               formFieldLabel(field, texts->unnamedField()),
                                               formFieldPlaceholder(field).value_or(QString()), false, false,
                                               int(keyboard)));
                }
                right->addStretch(1);
                outer->addWidget(extra, 1, Qt::AlignTop);
            }
            columns_ = outer;
            return static_cast<QWidget*>(form_);
        }));
    }
    if (saveError_) {
        rows.append(row(QStringLiteral("error"), *saveError_, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *saveError_);
            notice->setObjectName(QStringLiteral("edit-member-error"));
            return notice;
        }));
    }
    SheetFormView sheet;
    sheet.title = texts->editMember();
    sheet.icon = MerovinIcon::outlined(QStringLiteral("manage_accounts"));
    sheet.rows = rows;
    sheet.spacing = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    sheet.actions = {cancel_, saveButton_};
    sheet.scrollable = true;
    sheet.maxWidth = m.editSheetWidth;
    sheet.busy = saving_;
    showForm(sheet);
    placeColumns();
    fitSheetBody(this);
}

bool EditMemberDialog::twoColumns() const
{
    return columns_ && columns_->direction() == QBoxLayout::LeftToRight;
}

void EditMemberDialog::placeColumns()
{
    if (!columns_) {
        return;
    }
    const bool wide = width() >= kMemberDetailsMetrics.editTwoColumnsFrom && !plan_.offered.empty();
    columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void EditMemberDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeColumns();
}

firestore::Map EditMemberDialog::pendingChanges() const
{
    firestore::Map edited = member_;
    edited.set("name", name_->text().trimmed().toStdString());
    edited.set("email", email_->text().trimmed().toStdString());
    edited.set("phone", phone_->text().trimmed().toStdString());
    const LocalZone& zone = LocalZone::current();
    for (const FormField& field : plan_.offered) {
        const QString id = recordText(field, "id").value_or(QString());
        const MerovinTextController* controller = fieldController(id);
        const QString type = recordText(field, "type").value_or(QStringLiteral("text"));
        edited.set(id.toStdString(), editedFieldValue(type, controller ? controller->text() : QString(), zone));
    }
    return changedMemberFields(member_, edited);
}

void EditMemberDialog::save()
{
    if (saving_ || loading_ || loadError_) {
        return;
    }
    scope_.start([this] { return saveMember(); });
}

QCoro::Task<> EditMemberDialog::saveMember()
{
    if (form_ && !form_->validate()) {
        co_return;
    }
    saving_ = true;
    saveError_.reset();
    requestRefresh();
    try {
        const QString id = recordText(member_, "id").value_or(QString());
        const std::shared_ptr<const MemberData> data = services_.data;
        if (!data) {
            throw Error({"members", "no-client"}, "No document store client");
        }
        auto write = [id, changes = pendingChanges(), data] { return data->updateMember(id, changes); };
        // Runs in the application's scope: a save under way finishes when the dialog goes first.
        QCoro::Task<> writing = TaskScope::application().run(std::move(write));
        co_await std::move(writing);
        MerovinToastOptions toast;
        toast.tone = MerovinToastTone::success;
        showMerovinToast(this, catalogue()->editMemberUpdateSuccess(), toast);
        const std::function<void()> onSaved = onSaved_;
        closeMerovinSheet(this);
        if (onSaved) {
            onSaved();
        }
    } catch (const std::exception&) {
        saving_ = false;
        saveError_ = catalogue()->failedToUpdateMember(exceptionText(std::current_exception()));
        requestRefresh();
    }
}

void openEditMemberDialog(QWidget* opener, MemberRecord member, EditMemberServices services,
                          std::function<void()> onSaved)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kMemberDetailsMetrics.editSheetWidth;
    openMerovinSheet(
        opener, [member, services, onSaved]() -> QWidget* { return new EditMemberDialog(member, services, onSaved); },
        options, [](std::any) {});
}

} // namespace merovin
