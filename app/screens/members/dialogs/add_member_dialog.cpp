/*
 * Runs the sheet that adds a member: it loads the entry fields of a template, collects them with
 * the pass options, stores the member and then creates the pass. Handlers change the dialog's
 * state (template_, entryFields_, pass_ and the text controllers) and then either request
 * refresh(), which lays the form out again, or call updateSave() when only the buttons are
 * affected. A new template sends everything through loadFormFields() again, and saving is blocked
 * until that is done. The member is stored before the pass, so a failed pass still leaves an added
 * member, and saveMember() reports the two outcomes differently.
 */
#include "app/screens/members/dialogs/add_member_dialog.h"
#include "app/screens/members/dialogs/pass_delivery_report.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/design/widgets/phone_input.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/enter_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/phone_texts.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/log/log_categories.h"
#include "app/models/enroll_field_identity.h"
#include "app/models/member_form_fields.h"
#include "app/providers/card_reader_provider.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/members/member_data.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/dialogs/add_member_template_choices.h"
#include "app/screens/members/dialogs/pass_field_mapping.h"
#include "app/screens/members/members_screen_metrics.h"
#include "app/screens/reader/nfc_scanner.h"
#include "app/screens/reader/tag_emulation_dialog.h"
#include "app/utils/dial_code.h"
#include "app/utils/exception_text.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "app/widgets/expiration_selector/expiration_rules.h"
#include "platform/prefs/preferences_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Unscoped, so the enumerators convert by themselves to the int that textField() takes.
enum FieldKind { kNameField, kEmailField, kPlainField };

// The business's country gives the phone inputs their dial code.
std::optional<QString> ownerDialCode(const QPointer<UserDataProvider>& user)
{
    // Without a user provider, or without a country, the phone inputs simply get no dial code.
    const std::optional<QString> country = user ? user->businessCountry() : std::nullopt;
    return country ? dialCodeFor(*country) : std::nullopt;
}

MerovinToastOptions toastOf(MerovinToastTone tone)
{
    MerovinToastOptions options;
    options.tone = tone;
    return options;
}

// Text of spaces alone counts as empty, which matches saveMember(), where values are trimmed
// before they are stored.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// The order matters: the state and both buttons have to exist before refreshNow() builds the first
// form, and the loads start after it, so the sheet has content while they run.
AddMemberDialog::AddMemberDialog(MembersScreenServices services, QPointer<QWidget> opener,
                                 std::function<void()> onAdded, QWidget* parent)
    : SheetBase(parent), services_(std::move(services)), opener_(std::move(opener)), onAdded_(std::move(onAdded)),
      name_(std::make_unique<MerovinTextController>()), email_(std::make_unique<MerovinTextController>())
{
    setObjectName(QStringLiteral("add-member-dialog"));
    const ScreenTexts texts(this);
    // If the preset yields no date, the current time stands in, so the expiry holds a real date
    // from the start.
    pass_.expirationDate = passPresetExpiry(pass_.expiryPreset, services_).value_or(QDateTime::currentDateTime());
    connect(name_.get(), &MerovinTextController::changed, this, &AddMemberDialog::updateSave);
    connect(email_.get(), &MerovinTextController::changed, this, &AddMemberDialog::updateSave);

    cancelButton_ = MerovinButton::secondary(QStringLiteral("Cancel"), [this] { closeMerovinSheet(this); });
    cancelButton_->setLabel(texts::cancel(*texts));
    // Starts with an empty handler; updateSave() gives it one as long as formValid() holds.
    saveButton_ = new MerovinButton(texts::addMember(*texts), {});
    saveButton_->setObjectName(QStringLiteral("add-member-save"));

    // The selection keeps id and data apart. Both are needed, and the id is written into the
    // dialog's copy so that the record alone identifies the template from here on.
    if (services_.selection && services_.selection->selectedTemplateId() &&
        services_.selection->selectedTemplateData()) {
        template_ = *services_.selection->selectedTemplateData();
        template_->set("id", services_.selection->selectedTemplateId()->toStdString());
    }
    // When the reader changes, a refresh asks readerCanEmulate() again and hands the answer to the
    // pass options.
    if (services_.reader) {
        connect(services_.reader.data(), &CardReaderProvider::changed, this, [this] { requestRefresh(); });
    }
    refreshNow();
    scope_.start([this] { return loadSharePreferences(); });
    // A template taken from the selection has its fields loaded directly. Otherwise the stored
    // default is looked up, and chooseTemplate() starts the field load if there is one.
    if (template_) {
        const QString id = templateIdOf(*template_).value_or(QString());
        fieldLoads_.restart().start([this, id] { return loadFormFields(id); });
    } else {
        scope_.start([this] { return loadStoredDefaultTemplate(); });
    }
}

QCoro::Task<> AddMemberDialog::loadStoredDefaultTemplate()
{
    if (!services_.data) {
        co_return;
    }
    try {
        QCoro::Task<std::optional<TemplateRecord>> reading = services_.data->storedDefaultTemplate();
        const std::optional<TemplateRecord> record = co_await std::move(reading);
        // Tested again after the wait, so a template set in the meantime is not replaced by the
        // default.
        if (record && !template_) {
            chooseTemplate(*record);
        }
    } catch (const std::exception&) {
        // A failure is only logged; the form keeps showing the request to select a template.
        qCDebug(lcMembers).noquote() << "Error loading template: " + exceptionText(std::current_exception());
    }
}

// Defined here, where MerovinTextController is a complete type, as its unique_ptr members need for
// deletion.
AddMemberDialog::~AddMemberDialog() = default;

bool AddMemberDialog::readerCanEmulate() const
{
    // The namespace is spelled out because the method's own name would hide the free function.
    return merovin::readerCanEmulate(services_);
}

// The stored choices arrive after the first form is shown, so pass_ holds its initial values until
// then; the refresh brings the loaded ones into view.
QCoro::Task<> AddMemberDialog::loadSharePreferences()
{
    const std::pair<bool, bool> choices = co_await loadShareChoices(services_.preferences);
    pass_.shareViaNfc = choices.first;
    pass_.shareViaMessage = choices.second;
    requestRefresh();
}

void AddMemberDialog::passOptionsChanged(PassOptionsChange change)
{
    if (change == PassOptionsChange::sharing) {
        // The write runs in the application's scope with copies instead of the dialog, so it can
        // finish after the sheet is closed. This branch goes on to the refresh at the end.
        TaskScope::application().start(
            [services = services_, nfc = pass_.shareViaNfc, message = pass_.shareViaMessage] {
                return saveShareChoices(services.preferences, nfc, message);
            });
    }
    // A changed value affects only the buttons and the height of the body, so it returns without
    // building the form again.
    if (change == PassOptionsChange::value) {
        updateSave();
        fitBody();
        return;
    }
    requestRefresh();
}

// Loads the fields of one template and sorts them into the fixed inputs and the extra ones. The id
// is taken by value, because the coroutine goes on after its caller's string may be gone. Name,
// e-mail and phone texts survive a change of template; the texts of extra fields go with their
// controllers.
QCoro::Task<> AddMemberDialog::loadFormFields(QString templateId)
{
    // The count is part of the values given to row() for each input, so raising it has the inputs
    // built anew for this load.
    ++fieldsBuilt_;
    // An empty entryFields_ means "still loading": refresh() shows the loader and formValid()
    // refuses to save.
    entryFields_.reset();
    customFields_.clear();
    custom_.clear();
    hasEmailField_ = nameRequired_ = emailRequired_ = phoneRequired_ = false;
    requestRefresh();
    std::vector<firestore::Value> raw;
    try {
        if (services_.data && !templateId.isEmpty()) {
            QCoro::Task<std::optional<TemplateRecord>> reading = services_.data->findTemplate(templateId);
            const std::optional<TemplateRecord> found = co_await std::move(reading);
            if (found) {
                raw = fieldsFromTemplateData(found);
            }
        }
    } catch (const std::exception&) {
        // After a failure, raw stays empty, as it does for a template that is not found, and
        // enrollEntryFields() turns that empty list into the fields to show. The form does not
        // stay on the loader.
        qCDebug(lcMembers).noquote() << "Error loading template form: " + exceptionText(std::current_exception());
    }
    FormFieldList entries = enrollEntryFields(raw);
    for (const FormField& field : entries) {
        // Lower-cased, so "Email" and "email" both match. Name, email and tel have inputs of their
        // own and contribute just their required flag, while email also makes its input appear.
        // Another type becomes an extra field if it has an id, since the id is the key of its
        // controller; without one it gets no input.
        const QString type = recordText(field, "type").value_or(QString()).toLower();
        if (type == QLatin1String("name")) {
            nameRequired_ = formFieldRequired(field);
        } else if (type == QLatin1String("email")) {
            emailRequired_ = formFieldRequired(field);
            hasEmailField_ = true;
        } else if (type == QLatin1String("tel")) {
            phoneRequired_ = formFieldRequired(field);
        } else if (const std::optional<QString> id = recordText(field, "id"); id && !id->isEmpty()) {
            customFields_.push_back(field);
            auto controller = std::make_unique<MerovinTextController>();
            connect(controller.get(), &MerovinTextController::changed, this, &AddMemberDialog::updateSave);
            custom_[*id] = std::move(controller);
        }
    }
    // Set last, once the flags and controllers are complete, because a value here is what lets
    // refresh() build the inputs and formValid() succeed.
    entryFields_ = std::move(entries);
    requestRefresh();
}

void AddMemberDialog::chooseTemplate(const TemplateRecord& record)
{
    const std::optional<QString> id = templateIdOf(record);
    // A record without an id, or the template already chosen, changes nothing, so picking the same
    // entry again does not throw away what was typed.
    if (!id || (template_ && templateIdOf(*template_) == id)) {
        return;
    }
    template_ = record;
    // The plan and its arrivals were picked under the previous template and do not carry over to
    // the new one.
    pass_.plan.reset();
    pass_.initialArrivals = 0;
    requestRefresh();
    // Field loads have a scope of their own, restarted for each template, apart from the dialog's
    // other tasks in scope_.
    fieldLoads_.restart().start([this, value = *id] { return loadFormFields(value); });
}

// Builds an input on a controller that the dialog keeps, so the text outlives the widget when the
// form is built again.
QWidget* AddMemberDialog::textField(MerovinTextController* controller, const QString& key, const QString& label,
                                    const QString& placeholder, bool required, int kind)
{
    const ScreenTexts texts(this);
    MerovinTextFieldOptions options;
    options.controller = controller;
    options.label = label;
    options.placeholder = placeholder;
    options.required = required;
    options.autovalidateMode = MerovinAutovalidateMode::onUserInteraction;
    options.keyboardType = kind == kNameField    ? MerovinKeyboardType::name
                           : kind == kEmailField ? MerovinKeyboardType::email
                                                 : MerovinKeyboardType::text;
    // The messages are copied into the validator, which outlives the texts object of this call.
    const QString requiredText = texts::fieldRequired(*texts);
    const QString invalidText = texts::invalidEmail(*texts);
    options.validator = [required, kind, requiredText, invalidText](const QString& value) -> std::optional<QString> {
        if (required && blank(value)) {
            return requiredText;
        }
        static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+$"));
        if (kind == kEmailField && !blank(value) && !pattern.match(value.trimmed()).hasMatch()) {
            return invalidText;
        }
        return std::nullopt;
    };
    auto* field = new MerovinTextField(options);
    field->setObjectName(key);
    return field;
}

// Called when the content may have changed its height. The timer has the dialog as its context, so
// it does not fire once the dialog is destroyed.
void AddMemberDialog::fitBody()
{
    // The sheet sizes its scrolling body once; a body that grew or shrank sets it again on the next turn.
    QTimer::singleShot(0, this, [this] {
        // Climbs from the form to the nearest scroll area and stops at the dialog, so a scroll
        // area outside it is never resized.
        QWidget* widget = form_ != nullptr ? form_->parentWidget() : nullptr;
        while (widget != nullptr && widget != this && qobject_cast<QScrollArea*>(widget) == nullptr) {
            widget = widget->parentWidget();
        }
        if (auto* scroll = qobject_cast<QScrollArea*>(widget); scroll != nullptr && scroll->widget() != nullptr) {
            scroll->widget()->adjustSize();
            const int wanted = scroll->widget()->sizeHint().height();
            // The body gets the height it wants up to the area's maximum: content of 500 under a
            // maximum of 400 gives a minimum of 400 and scrolls, content of 300 gives 300.
            scroll->setMinimumHeight(std::min(wanted, scroll->maximumHeight()));
        }
        updateGeometry();
        if (MerovinSheetRoute* route = MerovinSheetRoute::of(this)) {
            // A resize event with equal old and new sizes makes the route run its resize handling
            // although its size is the same. It is delivered before sendEvent() returns, so an
            // event on the stack is enough.
            QResizeEvent resize(route->size(), route->size());
            QCoreApplication::sendEvent(route, &resize);
        }
    });
}

// Puts the sheet together from the current state. The form part has three stages: no template,
// template with fields still loading, and the inputs themselves. Pass options and the error's
// place follow below in each of them.
void AddMemberDialog::refresh()
{
    const ScreenTexts texts(this);
    const MembersScreenMetrics& m = kMembersScreenMetrics;
    // The fields of one load of the template's form: a new load builds them again on its controllers.
    const QString fields = QString::number(fieldsBuilt_);
    QList<QWidget*> form;
    if (!template_) {
        form.append(row(QStringLiteral("no-template"), true, [&] {
            auto* empty = new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("style")),
                                                texts::pleaseSelectTemplate(*texts));
            empty->setObjectName(QStringLiteral("add-member-no-template"));
            return empty;
        }));
    } else if (!entryFields_) {
        form.append(row(QStringLiteral("fields-loading"), fields, [&] {
            auto* holder = new QWidget();
            holder->setObjectName(QStringLiteral("add-member-loading"));
            auto* box = new QVBoxLayout(holder);
            const int pad = m.fieldsLoaderPad;
            box->setContentsMargins(pad, pad, pad, pad);
            box->addWidget(new MerovinLoader(m.fieldsLoader), 0, Qt::AlignCenter);
            return holder;
        }));
    } else {
        formRows(form, fields);
    }
    PassOptionsView view;
    view.keyPrefix = QStringLiteral("add-member");
    view.offerNoPass = true;
    view.enabled = !saving_;
    view.readerCanEmulate = readerCanEmulate();
    view.templateId = template_ ? templateIdOf(*template_) : std::nullopt;
    // The section works on pass_ through the pointer and reports through passOptionsChanged(). It
    // builds its rows with the dialog's own row(), so they are kept by the same means as the
    // form's.
    QWidget* passSection = passOptionsSection(
        &pass_, view, services_, [this](PassOptionsChange change) { passOptionsChanged(change); },
        [this](const QString& key, const QStringList& shown, const std::function<QWidget*()>& build) {
            return row(key, shown, build);
        });
    form_ = box(QStringLiteral("form"), Qt::Vertical, form, {}, m.fieldGap);
    QList<QWidget*> column{form_, passSection};
    // The error's place stays in the column, empty while there is none.
    column.append(row(QStringLiteral("error"), error_, [&] {
        auto* slot = new QWidget();
        auto* line = new QVBoxLayout(slot);
        line->setContentsMargins(QMargins());
        if (error_) {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *error_);
            notice->setObjectName(QStringLiteral("add-member-error"));
            line->addWidget(notice);
        }
        return slot;
    }));
    // The label is created once and used again by later refreshes, which only set its text and
    // visibility.
    if (templateName_ == nullptr) {
        templateName_ =
            new MerovinText(QString(), merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary));
        templateName_->setObjectName(QStringLiteral("add-member-template-name"));
        templateName_->setMaximumWidth(m.headerNameWidth);
    }
    templateName_->setText(template_ ? templateDisplayName(*template_, texts::unnamedTemplate(*texts)) : QString());
    templateName_->setVisible(template_.has_value());
    SheetFormView sheet;
    sheet.title = texts::addMember(*texts);
    sheet.icon = MerovinIcon::filled(QStringLiteral("person_add"));
    sheet.rows = column;
    sheet.spacing = m.blockGap;
    sheet.actions = {cancelButton_, saveButton_};
    sheet.scrollable = true;
    sheet.maxWidth = m.sheetWidth;
    // While saving, the sheet is shown as busy and the pass options are disabled through
    // view.enabled.
    sheet.busy = saving_;
    sheet.trailing = [name = templateName_] { return name; };
    showForm(sheet);
    // Both come after showForm(): the buttons are matched to the new state, and the height is
    // measured on the content just laid out.
    updateSave();
    fitBody();
}

// Appends the inputs in display order. It reads *template_, so it may only be called with a
// template set, as refresh() does.
void AddMemberDialog::formRows(QList<QWidget*>& form, const QString& fields)
{
    const ScreenTexts texts(this);
    const QStringList activeIds = services_.selection ? services_.selection->selectedTemplateIds() : QStringList();
    const TemplateList choices =
        activeTemplateChoices(activeIds, services_.templates ? services_.templates->templates() : TemplateList());
    const std::optional<QString> currentId = templateIdOf(*template_);
    const bool offersCurrent = std::any_of(choices.begin(), choices.end(), [&](const TemplateRecord& record) {
        return templateIdOf(record) == currentId;
    });
    // The dropdown needs a real choice that includes the current template. With a single active
    // template, or a current one that is not among the active ones, it is left out.
    if (choices.size() >= 2 && offersCurrent) {
        QList<MerovinChoice<QString>> options;
        // These values describe what the dropdown displays: the current id, whether saving is on,
        // and the id and label of each option. Something new that it displays has to be added here
        // too.
        QStringList shown{currentId.value_or(QString()), QString::number(saving_)};
        for (const TemplateRecord& record : choices) {
            options.append({templateIdOf(record).value_or(QString()),
                            templateDisplayName(record, texts::unnamedTemplate(*texts)), std::nullopt, std::nullopt});
            shown << options.back().value << options.back().label;
        }
        form.append(row(QStringLiteral("template"), shown, [&] {
            MerovinDropdownOptions named;
            named.key = QStringLiteral("add-member-template");
            named.label = texts::template_(*texts);
            auto* dropdown = new MerovinDropdownField<QString>(
                saving_ ? std::function<void(const std::optional<QString>&)>()
                        : [this, choices](const std::optional<QString>& id) {
                              for (const TemplateRecord& record : choices) {
                                  if (id && templateIdOf(record) == id) {
                                      chooseTemplate(record);
                                  }
                              }
                          },
                options, currentId, named);
            dropdown->setObjectName(QStringLiteral("add-member-template"));
            return dropdown;
        }));
    }
    form.append(row(QStringLiteral("name"), QStringList{fields, QString::number(nameRequired_)}, [&] {
        return textField(name_.get(), QStringLiteral("add-member-name"), texts::fullName(*texts),
                         texts::enterFullName(*texts), nameRequired_, kNameField);
    }));
    const std::optional<QString> dialCode = ownerDialCode(services_.user);
    form.append(row(QStringLiteral("phone"),
                    QStringList{fields, QString::number(phoneRequired_), dialCode.value_or(QString())}, [&] {
                        PhoneInputData phone;
                        // The number lives in phone_ and not in a controller, so it has to be
                        // handed back when the input is built again, for example after a change of
                        // template or dial code.
                        phone.initialValue = phone_;
                        phone.dialCode = dialCode;
                        phone.required = phoneRequired_;
                        phone.label = texts::phoneNumber(*texts);
                        phone.onChanged = [this](const QString& number) {
                            phone_ = number;
                            updateSave();
                        };
                        auto* phoneInput = new PhoneInput(phone);
                        phoneInput->setObjectName(QStringLiteral("add-member-phone"));
                        return phoneInput;
                    }));
    // email_ may still hold text from an earlier template. Where this template has no e-mail
    // field, that text is neither shown nor counted by formValid() nor stored.
    if (hasEmailField_) {
        form.append(row(QStringLiteral("email"), QStringList{fields, QString::number(emailRequired_)}, [&] {
            return textField(email_.get(), QStringLiteral("add-member-email"), texts::email(*texts),
                             texts::enterEmail(*texts), emailRequired_, kEmailField);
        }));
    }
    if (customFields_.empty()) {
        return;
    }
    form.append(row(QStringLiteral("additional"), true, [&] {
        // The heading stands a block apart from the fields above it.
        auto* heading = new QWidget();
        auto* line = new QVBoxLayout(heading);
        // The form's box already puts fieldGap between rows, so only the difference is added: with
        // gaps of 24 and 16 the heading would add 8 to the 16 that are there.
        line->setContentsMargins(0, kMembersScreenMetrics.blockGap - kMembersScreenMetrics.fieldGap, 0, 0);
        line->addWidget(new MerovinText(texts::additionalInformation(*texts).toUpper(),
                                        merovinFont(MerovinFontRole::captionStrong),
                                        palette::color(palette::kSecondary)));
        return heading;
    }));
    for (const FormField& field : customFields_) {
        const QString id = recordText(field, "id").value_or(QString());
        auto it = custom_.find(id);
        if (it == custom_.end()) {
            continue;
        }
        // Borrowed: custom_ owns the controller, and loadFormFields() clears it when another
        // template is loaded.
        MerovinTextController* controller = it->second.get();
        form.append(row(QStringLiteral("field-") + id, fields, [&] {
            const FormFieldKind kind = formFieldKind(field, false);
            if (kind == FormFieldKind::phoneInput) {
                PhoneInputData data;
                data.initialValue = controller->text();
                data.dialCode = dialCode;
                data.required = formFieldRequired(field);
                data.label = formFieldLabel(field, texts::unnamedField(*texts));
                // The phone input reports changes through a callback, so the number is copied into
                // the controller, where formValid() and saveMember() look for extra fields of any
                // kind.
                data.onChanged = [controller](const QString& number) { controller->setText(number); };
                auto* input = new PhoneInput(data);
                input->setObjectName(QStringLiteral("add-member-field-") + id);
                return static_cast<QWidget*>(input);
            }
            const bool required = formFieldRequired(field);
            const QString label = formFieldLabel(field, texts::unnamedField(*texts));
            MerovinTextFieldOptions options;
            options.controller = controller;
            options.label = label;
            options.placeholder = formFieldPlaceholder(field).value_or(QString());
            options.required = required;
            options.autovalidateMode = MerovinAutovalidateMode::onUserInteraction;
            options.keyboardType = kind == FormFieldKind::emailText   ? MerovinKeyboardType::email
                                   : kind == FormFieldKind::phoneText ? MerovinKeyboardType::phone
                                   : kind == FormFieldKind::nameText  ? MerovinKeyboardType::name
                                                                      : MerovinKeyboardType::text;
            // Required extra fields are enforced through the inputs' validation in save();
            // formValid() itself tests just the required flags of name, e-mail and phone.
            if (required) {
                const QString message = texts::fieldIsRequired(*texts, label);
                options.validator = [message](const QString& value) -> std::optional<QString> {
                    return value.isEmpty() ? std::optional<QString>(message) : std::nullopt;
                };
            }
            auto* input = new MerovinTextField(options);
            input->setObjectName(QStringLiteral("add-member-field-") + id);
            return static_cast<QWidget*>(input);
        }));
    }
}

// Needs a full refresh, since the type affects the pass options as well as whether saving is
// possible.
void AddMemberDialog::setPassType(const QString& type)
{
    if (type == pass_.passType) {
        return;
    }
    pass_.passType = type;
    requestRefresh();
}

void AddMemberDialog::setNfcValue(const QString& uid)
{
    // For a physical pass this value is the last condition in formValid(), so Save may become
    // available here.
    pass_.nfcValue = uid;
    updateSave();
}

bool AddMemberDialog::formValid() const
{
    // Saving waits for the template's fields, so a member is never reported with a pass it did not get.
    if (!template_ || !entryFields_) {
        return false;
    }
    // A required e-mail counts only if the template has that field; otherwise the user would be
    // held up by an input that is not on the form.
    if ((nameRequired_ && blank(name_->text())) || (hasEmailField_ && emailRequired_ && blank(email_->text())) ||
        (phoneRequired_ && blank(phone_))) {
        return false;
    }
    // Even with nothing required, one input must hold text, so an empty member is not stored. A
    // name of two spaces with no phone fails, but the same with "Blue" in an extra field passes.
    bool anything = !blank(name_->text()) || !blank(phone_) || (hasEmailField_ && !blank(email_->text()));
    for (const auto& [id, controller] : custom_) {
        anything = anything || !blank(controller->text());
    }
    if (!anything) {
        return false;
    }
    // Only a physical pass depends on a tag value; the other types, "nopass" among them, are ready
    // at this point.
    return pass_.passType != QLatin1String("physical") || pass_.nfcValue.has_value();
}

void AddMemberDialog::updateSave()
{
    // The constructor connects the controllers before it creates the buttons. Cancel is created
    // before Save, so this test covers both.
    if (saveButton_ == nullptr) {
        return;
    }
    saveButton_->setBusy(saving_);
    // Availability is expressed by the handler: an empty function when the form is incomplete or a
    // save is running.
    saveButton_->setOnPressed(formValid() && !saving_ ? std::function<void()>([this] { save(); })
                                                      : std::function<void()>());
    // Cancel loses its handler during a save, so it cannot close the sheet between storing the
    // member and creating the pass.
    cancelButton_->setOnPressed(saving_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
}

void AddMemberDialog::save()
{
    if (saving_) {
        return;
    }
    // Validates the inputs found anywhere inside the dialog and stops at the first that fails, so
    // later ones are not validated in that round.
    for (MerovinFormField* field : findChildren<MerovinFormField*>()) {
        if (!field->validate()) {
            return;
        }
    }
    // Repeats the tag condition of formValid(), this time with a message that tells the user what
    // is missing.
    if (pass_.passType == QLatin1String("physical") && !pass_.nfcValue) {
        const ScreenTexts texts(this);
        showMerovinToast(this, texts::scanNfcTagRequired(*texts), toastOf(MerovinToastTone::error));
        return;
    }
    scope_.start([this] { return saveMember(); });
}

// Stores the member, creates the pass unless the type is "nopass", then closes the sheet and
// passes the result on. There are three ways out after the member is stored without an exception
// reaching the outer handler: pass failed, pass handed over by NFC, and the ordinary delivery
// report.
QCoro::Task<> AddMemberDialog::saveMember()
{
    const ScreenTexts texts(this);
    // Blocks a second save and disables the buttons. It is set back only in the last handler,
    // because the other ways out close the sheet.
    saving_ = true;
    error_.reset();
    requestRefresh();
    try {
        const QString templateId = templateIdOf(*template_).value_or(QString());
        MemberRecord member;
        member.set("templateId", templateId.toStdString());
        // The account worked on, so that a team member's addition lands in the business's account.
        std::optional<QString> account = services_.user ? services_.user->accountWorkedOn() : std::nullopt;
        // Falls back to the user's own id when no account worked on is given; with neither, the
        // record carries no userId.
        if (!account && services_.user) {
            account = services_.user->userId();
        }
        if (account) {
            member.set("userId", account->toStdString());
        }
        Clock& clock = services_.clock != nullptr ? *services_.clock : Clock::instance();
        member.set("created", static_cast<int64_t>(clock.nowMs()));
        const QString name = name_->text().trimmed();
        const QString email = email_->text().trimmed();
        const QString phone = phone_.trimmed();
        // Empty values are left out of the record instead of being stored as empty strings.
        if (!name.isEmpty()) {
            member.set("name", name.toStdString());
        }
        if (hasEmailField_ && !email.isEmpty()) {
            member.set("email", email.toStdString());
        }
        if (!phone.isEmpty()) {
            member.set("phone", phone.toStdString());
        }
        // The inputs for the pass keep a distinction the record does not: no value for the e-mail
        // means the template has no such field, an empty string means it was left blank.
        AddMemberInputs inputs{name, hasEmailField_ ? std::optional<QString>(email) : std::nullopt, phone, {}};
        for (const FormField& field : customFields_) {
            const QString id = recordText(field, "id").value_or(QString());
            const auto it = custom_.find(id);
            const QString text = it != custom_.end() ? it->second->text().trimmed() : QString();
            // An empty extra field is still listed for the pass mapping, though it is not written
            // to the member.
            inputs.custom[id] = text;
            if (!text.isEmpty()) {
                member.set(id.toStdString(), text.toStdString());
            }
        }
        // Held by the flow: the pass is created even when the dialog has gone meanwhile.
        const std::shared_ptr<const MemberData> held = services_.data;
        const MemberData& data = MemberData::required(held);
        QCoro::Task<QString> adding = data.addMember(member);
        // The member comes first, because the pass request carries the new member's id.
        const QString memberId = co_await std::move(adding);
        std::optional<QString> passId;
        PassDeliveryReport report;
        if (pass_.passType != QLatin1String("nopass") && entryFields_) {
            const PassFieldMaps maps = addMemberPassFields(*entryFields_, inputs);
            report.pass.set("customFields", firestore::Value(maps.customFields));
            // Read once before the wait, so the send flag and the NFC hand-over below rest on the
            // same answer even if the reader is unplugged while the pass is being created.
            const bool canEmulate = readerCanEmulate();
            DesktopPassRequest request;
            request.customFields = maps.customFields;
            request.templateFields = maps.templateFields;
            // An employee plan brings its own expiry, and the date chosen in the form is ignored
            // for it.
            request.expirationDate = pass_.plan && pass_.plan->type == MembershipType::employee
                                         ? staffPlanExpiry(clock.nowMs(), LocalZone::system())
                                         : pass_.expirationDate;
            request.initialArrivals = pass_.initialArrivals;
            request.locale = pass_.locale;
            request.member = member;
            // The id goes into the request's copy; member itself stays as it was stored, and the
            // report adds the id to its own copy later.
            request.member.set("id", memberId.toStdString());
            request.plan = pass_.plan;
            request.nfcValue = pass_.nfcValue;
            request.passType = pass_.passType;
            request.sendFlag = passSendFlag(pass_.passType, pass_.shareViaMessage, canEmulate);
            request.templateId = templateId;
            bool failed = false;
            QString passFailure = texts::memberAddedPassFailed(*texts);
            // Handled separately from the outer handler, which would say that adding the member
            // failed although the member is already stored.
            try {
                QCoro::Task<CreatedPass> creating = data.createPass(std::move(request));
                const CreatedPass answer = co_await std::move(creating);
                passId = answer.id;
                report.delivery = answer.delivery;
            } catch (const std::exception& error) {
                qCDebug(lcMembers).noquote() << "AddMemberDialog: Pass creation failed (member already added): " +
                                                    exceptionText(std::current_exception());
                failed = true;
                // When it is not known whether the pass was created, the exception's own message
                // replaces the statement that it failed.
                if (MemberData::isCreationResultUnknown(error)) {
                    passFailure = QString::fromUtf8(error.what());
                }
            }
            if (failed) {
                // What is needed after closing is copied first, and nothing below the close
                // touches the dialog. The other two ways out keep to the same order.
                const QPointer<QWidget> opener = opener_;
                const std::function<void()> onAdded = onAdded_;
                const QString warning = texts::memberAddedSuccess(*texts) + QStringLiteral(" ") + passFailure;
                closeMerovinSheet(this);
                // The member exists, so the caller is told even though the pass failed. The sheet
                // is closed as well; leaving it open would invite saving the same member twice.
                if (onAdded) {
                    onAdded();
                }
                if (opener) {
                    showMerovinToast(opener, warning, toastOf(MerovinToastTone::warning));
                }
                co_return;
            }
            if (passHandedOverByNfc(pass_.passType, pass_.shareViaNfc, canEmulate, passId)) {
                const QPointer<QWidget> opener = opener_;
                const std::function<void()> onAdded = onAdded_;
                TagEmulationServices emulation;
                emulation.reader = services_.reader;
                emulation.clock = services_.clock;
                emulation.preferences = services_.preferences;
                // passId has a value here, since a failed creation has already returned above.
                const QString id = *passId;
                closeMerovinSheet(this);
                if (onAdded) {
                    onAdded();
                }
                if (opener) {
                    // Started in the application's scope, because the dialog's sheet is closed by
                    // now and the emulation has to go on without it. This way out shows no
                    // delivery report.
                    TaskScope::application().start(
                        [opener, id, emulation] { return TagEmulationDialog::show(opener, id, emulation); });
                }
                co_return;
            }
        }
        const QPointer<QWidget> opener = opener_;
        const std::function<void()> onAdded = onAdded_;
        const QString done = pass_.passType == QLatin1String("nopass") ? texts::memberAddedSuccess(*texts)
                                                                       : texts::memberAddedWithPassSuccess(*texts);
        report.member = member;
        report.member.set("id", memberId.toStdString());
        // Stays without an id for "nopass", where no pass was created.
        if (passId) {
            report.pass.set("id", passId->toStdString());
        }
        report.doneText = done;
        // The report runs on after the sheet is closed, so it gets its own copy of the services.
        const MembersScreenServices services = services_;
        closeMerovinSheet(this);
        if (onAdded) {
            onAdded();
        }
        if (opener) {
            TaskScope::application().start(
                [opener, report, services] { return reportPassDelivery(opener, report, services); });
        }
    } catch (const std::exception&) {
        // The sheet stays open with what was typed, and clearing saving_ makes Save and Cancel
        // usable again beside the error.
        saving_ = false;
        error_ = texts::failedToAddMember(*texts) + QStringLiteral(": ") + exceptionText(std::current_exception());
        requestRefresh();
    }
}

void openAddMemberDialog(QWidget* opener, MembersScreenServices services, std::function<void()> onAdded)
{
    if (opener == nullptr) {
        return;
    }
    // The opener may be destroyed while the sheet is open; the guarded pointer lets the dialog
    // test for that before it shows a toast or the next dialog there.
    QPointer<QWidget> context(opener);
    MerovinSheetOptions options;
    // A click beside the sheet does not close it, so half-entered data is not lost by accident.
    options.barrierDismissible = false;
    options.maxWidth = kMembersScreenMetrics.sheetWidth;
    // The sheet's result is ignored; the caller learns of a new member through onAdded, which is
    // called right after the sheet is closed.
    openMerovinSheet(
        opener, [services, context, onAdded] { return new AddMemberDialog(services, context, onAdded); }, options,
        [](std::any) {});
}

} // namespace merovin
