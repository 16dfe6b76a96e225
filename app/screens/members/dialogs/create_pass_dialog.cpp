/*
 * Runs the sheet that issues a pass to an existing member. The constructor draws the form at once,
 * then starts two loads, one for the default template with its form fields and one for the
 * remembered sharing choices. Loads and option edits change the dialog's state, and refresh and
 * updateActions turn that state into widgets. Pressing save goes through create, which checks the
 * input, to createPass, which sends the request, closes the sheet and then either starts tag
 * emulation or reports the delivery.
 */
#include "app/screens/members/dialogs/create_pass_dialog.h"
#include "app/screens/members/dialogs/pass_delivery_report.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/log/log_categories.h"
#include "app/models/member_form_fields.h"
#include "app/providers/card_reader_provider.h"
#include "app/providers/members/member_data.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/dialogs/pass_field_mapping.h"
#include "app/screens/members/members_screen_metrics.h"
#include "app/screens/reader/tag_emulation_dialog.h"
#include "app/utils/exception_text.h"
#include "app/widgets/expiration_selector/expiration_rules.h"

#include <QUuid>

#include <QStyle>
#include <QVBoxLayout>

namespace merovin {

CreatePassDialog::CreatePassDialog(MemberRecord member, MembersScreenServices services, QPointer<QWidget> opener,
                                   std::function<void()> onCreated, QWidget* parent)
    : SheetBase(parent), member_(std::move(member)), services_(std::move(services)), opener_(std::move(opener)),
      onCreated_(std::move(onCreated))
{
    setObjectName(QStringLiteral("create-pass-dialog"));
    const ScreenTexts texts(this);
    // A preset that yields no expiry falls back to the current time, so the form starts with a
    // valid date.
    pass_.expirationDate = passPresetExpiry(pass_.expiryPreset, services_).value_or(QDateTime::currentDateTime());

    // Both buttons must exist before the first refresh, because refresh places them in the form
    // and updateActions dereferences them without a check. The save button starts with an empty
    // handler; updateActions supplies the real one.
    cancelButton_ = MerovinButton::secondary(texts::cancel(*texts), [this] { closeMerovinSheet(this); });
    saveButton_ = new MerovinButton(texts::createPass(*texts), {});
    saveButton_->setObjectName(QStringLiteral("create-pass-save"));
    // Whether the reader can emulate a tag is worked out anew in each refresh, so a change of the
    // reader has to trigger one for the pass options to follow it.
    if (services_.reader) {
        connect(services_.reader.data(), &CardReaderProvider::changed, this, [this] { requestRefresh(); });
    }
    // The form is drawn before the loads start. They run as separate tasks and may finish in
    // either order, which works because they write different members and each asks for its own
    // refresh.
    refreshNow();
    scope_.start([this] { return loadDefaultTemplate(); });
    scope_.start([this] { return loadSharePreferences(); });
}

CreatePassDialog::~CreatePassDialog() = default;

QCoro::Task<> CreatePassDialog::loadSharePreferences()
{
    // The pair holds the tag choice first and the message choice second, the same order in which
    // passOptionsChanged hands them to saveShareChoices.
    const std::pair<bool, bool> choices = co_await loadShareChoices(services_.preferences);
    pass_.shareViaNfc = choices.first;
    pass_.shareViaMessage = choices.second;
    requestRefresh();
}

// Looks for the stored default template first and falls back to the first template of the
// provider. The template is published before its form fields are read, so the header can show its
// name while that second read is still running.
QCoro::Task<> CreatePassDialog::loadDefaultTemplate()
{
    templateLoading_ = true;
    requestRefresh();
    try {
        std::optional<TemplateRecord> record;
        if (services_.data) {
            QCoro::Task<std::optional<TemplateRecord>> reading = services_.data->storedDefaultTemplate();
            record = co_await std::move(reading);
        }
        if (!record && services_.templates) {
            QPointer<TemplatesProvider> templates = services_.templates;
            if (templates->templates().empty()) {
                co_await templates->loadTemplates();
            }
            // The provider is held by a QPointer and tested again because it may have been
            // destroyed while the load was suspended. An empty list leaves record unset, and the
            // dialog then has no template.
            if (templates && !templates->templates().empty()) {
                record = templates->templates().front();
            }
        }
        template_ = record;
        templateLoading_ = false;
        requestRefresh();
        if (!template_) {
            co_return;
        }
        const QString id = templateIdOf(*template_).value_or(QString());
        // The inner try keeps the two failures apart: an error while reading the fields is only
        // logged and the template stays chosen, whereas an error before this point reaches the
        // outer handler, which ends the loading state.
        try {
            std::vector<firestore::Value> fields;
            if (services_.data && !id.isEmpty()) {
                QCoro::Task<std::optional<TemplateRecord>> reading = services_.data->findTemplate(id);
                const std::optional<TemplateRecord> found = co_await std::move(reading);
                if (found) {
                    fields = fieldsFromTemplateData(found);
                }
            }
            // Reached with an empty list too, when there is no data service, the template has no
            // id or no record is found.
            formFields_ = std::move(fields);
        } catch (const std::exception&) {
            qCDebug(lcMembers).noquote() << "Error loading form fields: " + exceptionText(std::current_exception());
        }
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Error loading default template: " + exceptionText(std::current_exception());
        templateLoading_ = false;
        requestRefresh();
    }
}

void CreatePassDialog::passOptionsChanged(PassOptionsChange change)
{
    if (change == PassOptionsChange::sharing) {
        // The choices are saved in the application's scope with copies of the values, so the write
        // does not depend on this dialog staying open. Control then goes on to the refresh below,
        // since a sharing change is not a value change.
        TaskScope::application().start(
            [services = services_, nfc = pass_.shareViaNfc, message = pass_.shareViaMessage] {
                return saveShareChoices(services.preferences, nfc, message);
            });
    }
    if (change == PassOptionsChange::value) {
        updateActions(); // the section stays: a new expiration selector would report again
        return;
    }
    requestRefresh();
}

void CreatePassDialog::refresh()
{
    const ScreenTexts texts(this);
    QList<QWidget*> header;
    // The header has three states: a spinner while loading, the template's name once there is one,
    // and nothing when loading ended without a template.
    if (templateLoading_) {
        header.append(row(QStringLiteral("header-loading"), true, [&] {
            auto* spinner =
                new MerovinSpinner(kMembersScreenMetrics.headerSpinner, palette::color(palette::kSecondary));
            spinner->setToolTip(texts::loadingTemplate(*texts));
            return spinner;
        }));
    } else if (template_) {
        const QString shown = templateDisplayName(*template_, texts::unnamedTemplate(*texts));
        header.append(row(QStringLiteral("header-template"), shown, [&] {
            auto* name =
                new MerovinText(shown, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary));
            name->setObjectName(QStringLiteral("create-pass-template"));
            name->setMaximumWidth(kMembersScreenMetrics.headerNameWidth);
            return name;
        }));
    }
    PassOptionsView view;
    view.keyPrefix = QStringLiteral("create-pass");
    view.enabled = !creating_;
    view.readerCanEmulate = readerCanEmulate(services_);
    view.templateId = template_ ? templateIdOf(*template_) : std::nullopt;
    // The section works on pass_ through the pointer, and the callback carries only the kind of
    // change. The last argument lends it this dialog's row function, so its rows are managed
    // together with the dialog's own.
    QWidget* passSection = passOptionsSection(
        &pass_, view, services_, [this](PassOptionsChange change) { passOptionsChanged(change); },
        [this](const QString& key, const QStringList& shown, const std::function<QWidget*()>& build) {
            return row(key, shown, build);
        });
    QList<QWidget*> column{passSection};
    // The error's place stays in the column, empty while there is none.
    column.append(row(QStringLiteral("error"), error_, [&] {
        auto* slot = new QWidget();
        auto* line = new QVBoxLayout(slot);
        line->setContentsMargins(QMargins());
        if (error_) {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *error_);
            notice->setObjectName(QStringLiteral("create-pass-error"));
            line->addWidget(notice);
        }
        return slot;
    }));
    QWidget* trailing = box(QStringLiteral("header"), Qt::Vertical, header);
    SheetFormView form;
    form.title = texts::createPass(*texts);
    form.icon = MerovinIcon::filled(QStringLiteral("add_card"));
    form.rows = column;
    form.spacing = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    form.actions = {cancelButton_, saveButton_};
    form.maxWidth = kMembersScreenMetrics.sheetWidth;
    form.busy = creating_;
    form.trailing = [trailing] { return trailing; };
    showForm(form);
    // The press handlers are not part of the form view, so they are set separately after each
    // rebuild.
    updateActions();
}

bool CreatePassDialog::formComplete() const
{
    return template_.has_value() && passOptionsComplete(pass_);
}

// Brings the buttons and the form's busy state in line with the members without rebuilding any
// rows, which is why a plain value change can call it alone. During creation both buttons lose
// their handlers, so the sheet cannot be cancelled from here while the request is running.
void CreatePassDialog::updateActions()
{
    saveButton_->setBusy(creating_);
    saveButton_->setOnPressed(canCreate() ? std::function<void()>([this] { create(); }) : std::function<void()>());
    cancelButton_->setOnPressed(creating_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    if (form() != nullptr) {
        form()->setBusy(creating_);
    }
}

void CreatePassDialog::showError(const QString& text)
{
    error_ = text;
    requestRefresh();
}

// The two gaps a user can act on, no template yet and an unscanned physical card, get their own
// message and are tested first. Any other incomplete input, or a creation already running, ends
// silently.
void CreatePassDialog::create()
{
    const ScreenTexts texts(this);
    if (!template_) {
        showError(texts::waitForTemplateToLoad(*texts));
        return;
    }
    if (pass_.passType == QLatin1String("physical") && !pass_.nfcValue) {
        showError(texts::scanNfcTagRequired(*texts));
        return;
    }
    if (creating_ || !formComplete()) {
        return;
    }
    scope_.start([this] { return createPass(); });
}

QCoro::Task<> CreatePassDialog::createPass()
{
    const ScreenTexts texts(this);
    Clock& clock = services_.clock != nullptr ? *services_.clock : Clock::instance();
    const bool staff = pass_.plan && pass_.plan->type == MembershipType::employee;
    // An employee plan takes its expiry from the staff rule and ignores the date in the form.
    // Otherwise a valid chosen date is used, and an invalid one is replaced by the current time of
    // the clock.
    const QDateTime expiry = staff                            ? staffPlanExpiry(clock.nowMs(), LocalZone::system())
                             : pass_.expirationDate.isValid() ? pass_.expirationDate
                                                              : QDateTime::fromMSecsSinceEpoch(clock.nowMs());
    // Set before the request is awaited, so the refresh locks the options and buttons for its
    // whole duration. On success it stays set, because the sheet closes; only the error handler
    // clears it.
    creating_ = true;
    error_.reset();
    requestRefresh();
    try {
        const PassFieldMaps maps = memberPassFields(formFields_, member_);
#ifndef NDEBUG
        qCDebug(lcMembers).noquote() << "CreatePassDialog: creating pass for"
                                     << recordText(member_, "name").value_or("-");
#endif
        // Read once and used both for the send flag and, after the answer, for the handover
        // decision. The two therefore agree even if the reader is plugged in or removed while the
        // request is running.
        const bool canEmulate = readerCanEmulate(services_);
        DesktopPassRequest request;
        request.customFields = maps.customFields;
        request.templateFields = maps.templateFields;
        request.expirationDate = expiry;
        request.initialArrivals = pass_.initialArrivals;
        request.locale = pass_.locale;
        request.member = member_;
        request.plan = pass_.plan;
        request.nfcValue = pass_.nfcValue;
        request.passType = pass_.passType;
        request.sendFlag = passSendFlag(pass_.passType, pass_.shareViaMessage, canEmulate);
        request.templateId = templateIdOf(*template_).value_or(QString());
        // The key belongs to the dialog and is not made per attempt, so pressing save again after
        // a failure repeats the same key and the request can be recognised as a repeat.
        request.idempotencyKey = idempotencyKey_;
        firestore::Map created;
        created.set("customFields", firestore::Value(maps.customFields));
        QCoro::Task<CreatedPass> creating = MemberData::required(services_.data).createPass(std::move(request));
        const CreatedPass answer = co_await std::move(creating);
        const std::optional<QString> passId = answer.id;
        // What is needed after the sheet closes is copied into locals first, so the later steps do
        // not read the dialog's members.
        const QPointer<QWidget> opener = opener_;
        const std::function<void()> onCreated = onCreated_;
        // The branch dereferences passId, so this check must be false when the answer carries no
        // id. A pass handed over by tag skips the delivery report below.
        if (passHandedOverByNfc(pass_.passType, pass_.shareViaNfc, canEmulate, passId)) {
            TagEmulationServices emulation;
            emulation.reader = services_.reader;
            emulation.clock = services_.clock;
            emulation.preferences = services_.preferences;
            const QString id = *passId;
            closeMerovinSheet(this);
            if (onCreated) {
                onCreated();
            }
            if (opener) {
                // Emulation needs a living opener and runs in the application's scope, since this
                // dialog's sheet has been closed. If the opener is gone, the pass still exists and
                // onCreated has still run.
                TaskScope::application().start(
                    [opener, id, emulation] { return TagEmulationDialog::show(opener, id, emulation); });
            }
            co_return;
        }
        PassDeliveryReport report;
        report.delivery = answer.delivery;
        report.member = member_;
        report.pass = created;
        // Without an id the report still goes out, holding just the custom fields.
        if (passId) {
            report.pass.set("id", passId->toStdString());
        }
        report.doneText = texts::passCreatedSuccess(*texts);
        const MembersScreenServices services = services_;
        closeMerovinSheet(this);
        if (onCreated) {
            onCreated();
        }
        if (opener) {
            TaskScope::application().start(
                [opener, report, services] { return reportPassDelivery(opener, report, services); });
        }
    } catch (const std::exception& error) {
        // Cleared before showError, whose refresh then unlocks the form together with the message,
        // and the user can try again.
        creating_ = false;
        // An unknown result means the pass may exist already, so the error's own text is shown
        // instead of the failure message. For other errors, an exception text of "offline" is
        // inserted into that message as "Exception: offline".
        if (MemberData::isCreationResultUnknown(error)) {
            showError(QString::fromUtf8(error.what()));
        } else {
            showError(texts::failedToCreatePassWithError(*texts, QStringLiteral("Exception: ") +
                                                                     exceptionText(std::current_exception())));
        }
    }
}

// Does nothing without an opener. A click outside does not close the sheet, so entered options are
// not lost by accident. The sheet's own result is ignored; callers learn of a new pass through
// onCreated.
void openCreatePassDialog(QWidget* opener, MemberRecord member, MembersScreenServices services,
                          std::function<void()> onCreated)
{
    if (opener == nullptr) {
        return;
    }
    QPointer<QWidget> context(opener);
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kMembersScreenMetrics.sheetWidth;
    openMerovinSheet(
        opener,
        [member, services, context, onCreated] { return new CreatePassDialog(member, services, context, onCreated); },
        options, [](std::any) {});
}

} // namespace merovin
