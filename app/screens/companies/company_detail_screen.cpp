/*
 * Shows one company's details and lets a user edit and save its business information.
 * CompanyDocument supplies the company and its loading and error state, and its signals fill the
 * form or ask for a refresh. Text lives in controllers the screen creates, while country, VAT
 * flag, current tab and the saving flag are plain members; refresh() builds rows from both. save()
 * reads the same members back into a map, writes it through the document in a coroutine, and
 * reports the outcome in a toast. The signals have to be connected before the document is started.
 */
#include "app/screens/companies/company_detail_screen.h"

#include "app/design/theme/companies_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_tab_bar.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/business_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/company_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/vat_texts.h"
#include "app/providers/company_document.h"
#include "app/screens/companies/company_rules.h"
#include "app/utils/country_names.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>

// Stays outside namespace merovin because Q_INIT_RESOURCE declares an external function, which
// would get the wrong qualified name if the macro were expanded inside a namespace.
static void initCompaniesIcons()
{
    Q_INIT_RESOURCE(companies_icons);
}

namespace merovin {

namespace {

// Picks the label from the enum. OIB, EIN and Steuernummer are fixed words in any language, while
// the other labels go through the translations. The generic case leaves the switch and shares the
// final return, which also catches a value outside the enum.
QString taxIdLabelText(TaxIdLabel label, const AppLocalizations& t)
{
    switch (label) {
    case TaxIdLabel::oib:
        return QStringLiteral("OIB");
    case TaxIdLabel::ein:
        return QStringLiteral("EIN");
    case TaxIdLabel::steuernummer:
        return QStringLiteral("Steuernummer");
    case TaxIdLabel::companyNumber:
        return texts::companyNumber(t);
    case TaxIdLabel::generic:
        break;
    }
    return texts::taxId(t);
}

// Reads a string without failing on incomplete data: a null map, an absent key and a value of
// another type each give an empty QString. Callers can therefore pass the result straight to a
// controller.
QString textAt(const firestore::Map* map, const char* key)
{
    const firestore::Value* value = map ? map->find(key) : nullptr;
    return value && value->isString() ? QString::fromStdString(value->asString()) : QString();
}

} // namespace

// The document must not be null, since its id is read in the initializer list. Because services is
// moved into services_, the body has to use the member and not the parameter.
CompanyDetailScreen::CompanyDetailScreen(CompanyDocument* document, CompaniesScreenServices services, QWidget* parent)
    : ScreenBase(parent), companyId_(document->companyId()), services_(std::move(services)), document_(document),
      country_(kDefaultCountry)
{
    // Makes this screen the QObject parent, so the document is deleted together with it.
    document_->setParent(this);
    document_->setClients(services_.account, services_.apiFor);
    initCompaniesIcons();
    setObjectName(QStringLiteral("company-detail-screen"));
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    // The controllers belong to the screen, not to an input widget, so typed text outlives a field
    // that is rebuilt.
    for (MerovinTextController*& field : fields_) {
        field = new MerovinTextController(QString(), this);
    }
    password_ = new MerovinTextController(QString(), this);
    // Both connections come before start(), so a signal emitted while starting is not lost.
    // Filling the form hangs on firstCompany and not on changed, because fillForm overwrites
    // whatever the user has typed.
    connect(document_, &CompanyDocument::firstCompany, this, &CompanyDetailScreen::fillForm);
    connect(document_, &CompanyDocument::changed, this, [this] {
        takeDocument();
        requestRefresh();
    });
    document_->start();
    refreshNow();
}

CompanyDetailScreen::~CompanyDetailScreen() = default;

// Copies the company into the controllers and the plain members. Missing parts blank the matching
// text field, but a missing country leaves country_ as it was.
void CompanyDetailScreen::fillForm()
{
    const std::optional<Company>& company = document_->company();
    if (!company) {
        return;
    }
    // The optional map becomes a pointer, so the absence of business info, of an address, or of a
    // map under that key all end as null, which textAt accepts.
    const firestore::Map* business = company->businessInfo ? &*company->businessInfo : nullptr;
    const firestore::Value* address = business ? business->find("address") : nullptr;
    const firestore::Map* place = address && address->isMap() ? &address->asMap() : nullptr;
    fields_[legalName]->setText(company->legalBusinessName());
    fields_[taxId]->setText(company->taxId().value_or(QString()));
    fields_[line1]->setText(textAt(place, "line1"));
    fields_[line2]->setText(textAt(place, "line2"));
    fields_[city]->setText(textAt(place, "city"));
    fields_[state]->setText(textAt(place, "state"));
    fields_[postalCode]->setText(textAt(place, "postalCode"));
    const firestore::Value* vat = business ? business->find("isVatRegistered") : nullptr;
    // Counts as registered only for a real boolean true; an absent value or a string such as
    // "true" gives false.
    vatRegistered_ = vat && vat->isBoolean() && vat->asBool();
    // An empty stored country is treated like none, so the default set in the constructor remains
    // selected.
    if (const std::optional<QString> stored = company->country(); stored && !stored->isEmpty()) {
        country_ = *stored;
    }
}

// Chooses one of four states in order: loading, no company and no error, no company with an error,
// and company present. The order matters, because a company that has not arrived yet would
// otherwise be shown as not found.
void CompanyDetailScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const std::optional<Company>& company = document_->company();
    const std::optional<QString>& error = document_->error();
    const int width = kCompaniesMetrics.contentMaxWidth;
    // The label is copied into the lambda, and the tab bar builder below makes its own
    // ScreenTexts, so neither refers to locals of refresh(). Without the right to manage, the list
    // is empty and no save button exists.
    const auto actions = [this, label = texts::saveChanges(*t)]() -> QList<QWidget*> {
        if (!services_.mayManage()) {
            return {};
        }
        auto* saveButton = new MerovinButton(label, [this] { save(); });
        saveButton->setObjectName(QStringLiteral("company-save"));
        return {saveButton};
    };
    const auto bottom = [this]() -> QWidget* {
        const ScreenTexts tt(nullptr);
        auto* tabs = new MerovinTabBar(
            {texts::businessInformation(*tt), texts::integrations(*tt)},
            {MerovinIcon::outlined(QStringLiteral("business")), MerovinIcon::outlined(QStringLiteral("cable"))}, tab_,
            [this](int index) {
                // The index has to be stored before the refresh, which reads tab_ to choose the
                // rows: 0 gives the business form, any other index the integrations.
                tab_ = index;
                requestRefresh();
            });
        tabs->setObjectName(QStringLiteral("company-tabs"));
        return tabs;
    };
    QString title;
    QList<QWidget*> rows;
    if (document_->isLoading()) {
        // A company may already be known while loading is under way; its name is then used in
        // place of the generic title.
        title = company ? company->name : texts::company(*t);
        rows.append(row(QStringLiteral("state-loading"), true, [] {
            auto* box = new QWidget;
            auto* layout = new QHBoxLayout(box);
            layout->addStretch();
            layout->addWidget(new MerovinLoader(kCompaniesMetrics.loaderSize));
            layout->addStretch();
            box->setObjectName(QStringLiteral("company-loading"));
            return box;
        }));
    } else if (!company && !error) {
        title = texts::companyNotFound(*t);
        rows.append(row(QStringLiteral("state-missing"), true, [&] {
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("business")),
                                                texts::companyNotFoundDescription(*t));
            state->setObjectName(QStringLiteral("company-not-found"));
            return state;
        }));
    } else if (!company) {
        // The previous branch took the case without an error, so dereferencing error is valid
        // here.
        title = texts::company(*t);
        rows.append(row(QStringLiteral("state-error"), *error, [&] {
            auto* state = new MerovinErrorState(
                texts::failedToLoadCompany(*t, *error), [this] { document_->retry(); }, QString(),
                QStringLiteral("company-retry"));
            state->setObjectName(QStringLiteral("company-error"));
            return state;
        }));
    } else {
        title = company->name;
        // An error does not hide a company that is already there: the notice with its retry button
        // is placed above the normal rows.
        if (error) {
            rows.append(row(QStringLiteral("load-notice"), *error, [&] {
                auto* retry = MerovinButton::text(
                    texts::retry(*t), [this] { document_->retry(); }, MerovinButtonSize::small);
                retry->setObjectName(QStringLiteral("company-notice-retry"));
                auto* notice =
                    new MerovinNotice(MerovinNoticeTone::error, texts::failedToLoadCompany(*t, *error), {}, retry);
                notice->setObjectName(QStringLiteral("company-load-notice"));
                return notice;
            }));
        }
        rows.append(tab_ == 0 ? businessRows() : integrationRows());
    }
    showSections(title, width, rows, actions, bottom);
    // Applies the current state to the tab bar and save button after the sections are shown. They
    // are found by object name, so these strings must match the ones set in the two builders
    // above. The save button shows only with a company on tab 0, the same conditions save()
    // checks.
    if (MerovinPage* shown = page()) {
        for (auto* tabs : shown->findChildren<MerovinTabBar*>(QStringLiteral("company-tabs"))) {
            tabs->setVisible(company.has_value());
            tabs->setSelectedIndex(tab_);
        }
        for (auto* saveButton : shown->findChildren<MerovinButton*>(QStringLiteral("company-save"))) {
            saveButton->setVisible(company.has_value() && tab_ == 0);
            saveButton->setBusy(saving_);
        }
    }
}

// Builds an input on top of the controller for this field, so a new widget starts with the text
// already entered. Only the legal name gets a validator; it trims first, so a name of three spaces
// is refused as empty.
MerovinTextField* CompanyDetailScreen::makeField(Field field, const QString& label, const QString& key,
                                                 const QString& helper)
{
    MerovinTextFieldOptions options;
    options.controller = fields_[field];
    options.label = label;
    options.helper = helper;
    options.enabled = services_.mayManage();
    if (field == legalName) {
        options.validator = [](const QString& text) -> std::optional<QString> {
            if (text.trimmed().isEmpty()) {
                return texts::requiredField(*ScreenTexts(nullptr));
            }
            return std::nullopt;
        };
    }
    auto* input = new MerovinTextField(options);
    // save() looks up the legal name input by this name: the key "legal-name" yields
    // "company-field-legal-name". Changing the prefix or that key would make the lookup return
    // null and skip the visible validation.
    input->setObjectName(QStringLiteral("company-field-") + key);
    return input;
}

QWidget* CompanyDetailScreen::makeCountryField()
{
    QList<MerovinChoice<QString>> choices;
    for (const QString& name : englishCountryNames()) {
        // The English name serves as both of the first two members, so country_, and with it the
        // saved address, holds an English name whatever language the screen uses.
        choices.append(MerovinChoice<QString>{name, name, std::nullopt, std::nullopt});
    }
    MerovinDropdownOptions options;
    options.key = QStringLiteral("company-field-country");
    options.label = texts::country(*ScreenTexts(nullptr));
    options.searchable = true;
    options.sheetTitle = texts::country(*ScreenTexts(nullptr));
    auto* field = new MerovinDropdownField<QString>(
        [this](const std::optional<QString>& chosen) {
            // Choosing the current country again does nothing. A different one needs a refresh
            // because the tax ID label in businessRows() is derived from country_.
            if (chosen && *chosen != country_) {
                country_ = *chosen;
                requestRefresh();
            }
        },
        choices, country_, options);
    field->setEnabled(services_.mayManage());
    return field;
}

QWidget* CompanyDetailScreen::textFieldRow(Field field, const QString& label, const QString& key, const QString& helper)
{
    // The view carries the texts the row displays. For the tax ID row this label changes with the
    // country, so a new choice gives a different view under the same key.
    const QStringList view{label, helper};
    return row(QStringLiteral("field-") + key, view,
               [this, field, label, key, helper] { return makeField(field, label, key, helper); });
}

QList<QWidget*> CompanyDetailScreen::businessRows()
{
    const ScreenTexts t(nullptr);
    QList<QWidget*> business{
        textFieldRow(legalName, texts::legalCompanyName(*t), QStringLiteral("legal-name")),
        textFieldRow(taxId, taxIdLabelText(taxIdLabelFor(country_), *t), QStringLiteral("tax-id"),
                     texts::taxIdHelper(*t)),
    };
    MerovinSwitchTileData vat;
    vat.title = texts::vatRegistered(*t);
    vat.subtitle = texts::vatRegisteredHelper(*t);
    vat.value = vatRegistered_;
    // Stores the switch position for save() to read; no refresh is requested, as no other row here
    // depends on it.
    vat.onChanged = [this](bool on) { vatRegistered_ = on; };
    vat.readOnly = !services_.mayManage();
    business.append(switchRow(QStringLiteral("field-vat"), vat));
    // Two fields side by side.
    const auto pair = [](QWidget* first, QWidget* second) {
        // Equal stretch factors of 1 share the width evenly. Adding the widgets to the layout
        // makes box their parent, so they are deleted with it.
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins({});
        layout->setSpacing(kCompaniesMetrics.fieldSpacing);
        layout->addWidget(first, 1);
        layout->addWidget(second, 1);
        return box;
    };
    const QString cityLabel = texts::city(*t);
    const QString postalLabel = texts::postalCode(*t);
    const QString stateLabel = texts::stateProvince(*t);
    QList<QWidget*> address{
        textFieldRow(line1, texts::addressLine1(*t), QStringLiteral("line1")),
        textFieldRow(line2, texts::addressLine2(*t), QStringLiteral("line2")),
        row(QStringLiteral("pair-city"), QStringList{cityLabel, postalLabel},
            [this, pair, cityLabel, postalLabel] {
                return pair(makeField(city, cityLabel, QStringLiteral("city")),
                            makeField(postalCode, postalLabel, QStringLiteral("postal-code")));
            }),
        row(QStringLiteral("pair-state"), QStringList{stateLabel, country_},
            [this, pair, stateLabel] {
                return pair(makeField(state, stateLabel, QStringLiteral("state")), makeCountryField());
            }),
    };
    // country_ is part of the view of the state row above, since the dropdown built there displays
    // it as the selected value.
    return {section(QStringLiteral("business"), texts::businessInformation(*t), business),
            section(QStringLiteral("address"), texts::businessAddress(*t), address)};
}

// Does nothing while a save is running, without a company, or away from the business tab. The
// saving flag is raised before the write starts and lowered in its callback, so a second click in
// between is ignored.
void CompanyDetailScreen::save()
{
    if (saving_ || !document_->company() || tab_ != 0) {
        return;
    }
    MerovinPage* shown = page();
    auto* legal = shown ? shown->findChild<MerovinTextField*>(QStringLiteral("company-field-legal-name")) : nullptr;
    // Validated on every save, so an error shown by an earlier one goes once the name is filled in.
    const bool named = legal != nullptr ? legal->validate() : true;
    // The text is checked again from the controller because validate() is skipped when the input
    // widget was not found. A blank name therefore stops the save in either case.
    if (!named || fields_[legalName]->text().trimmed().isEmpty()) {
        return;
    }
    saving_ = true;
    requestRefresh();
    // Text values are trimmed, so " Zagreb " is passed on as "Zagreb". A cleared field is sent as
    // an empty string and not left out of the map.
    firestore::Map address{{"line1", fields_[line1]->text().trimmed().toStdString()},
                           {"line2", fields_[line2]->text().trimmed().toStdString()},
                           {"city", fields_[city]->text().trimmed().toStdString()},
                           {"state", fields_[state]->text().trimmed().toStdString()},
                           {"postalCode", fields_[postalCode]->text().trimmed().toStdString()},
                           {"country", country_.toStdString()}};
    firestore::Map business{{"legalBusinessName", fields_[legalName]->text().trimmed().toStdString()},
                            {"taxId", fields_[taxId]->text().trimmed().toStdString()},
                            {"address", address},
                            {"isVatRegistered", vatRegistered_},
                            {"updatedAt", firestore::Value::serverTimestamp()}};
    // updatedAt is filled in by the server, whereas now is the local clock reading, taken once
    // before the coroutine starts and passed alongside the map.
    QPointer<CompanyDocument> document = document_;
    const qint64 now = Clock::instance().nowMs();
    // Turns the outcome into a value: nullopt means success, a string is the message for the user.
    // A std::exception from the write is caught here, so the callback handles both results in one
    // place.
    const auto write = [document, business, now]() -> QCoro::Task<std::optional<QString>> {
        try {
            QCoro::Task<> writing = document->updateBusinessInfo(business, now);
            co_await std::move(writing);
            co_return std::nullopt;
        } catch (const std::exception& error) {
            co_return friendlyErrorMessage(error);
        }
    };
    scope_.start(write, [this](std::optional<QString> failure) {
        // Lowering the flag before the refresh lets the save button leave its busy state. The
        // controllers are not touched, so after a failure the entered text is still there for
        // another attempt.
        saving_ = false;
        requestRefresh();
        const ScreenTexts t(nullptr);
        MerovinToastOptions toast;
        toast.tone = failure ? MerovinToastTone::error : MerovinToastTone::success;
        showMerovinToast(
            this, failure ? texts::failedToSaveBusinessInformation(*t, *failure) : texts::businessInfoSaved(*t), toast);
    });
}

} // namespace merovin
