/*
 * Builds the pass section that member dialogs share and answers questions about its choices. The
 * widgets write straight into the caller's PassOptions and then, for most choices, call `changed`,
 * so the dialog reads the options rather than the widgets. The expiration selector's reports also
 * drive three flags in the options (plans loading, plan pending, plan expiry reported), which
 * passOptionsComplete reads to hold back saving until the plan and its expiry agree. The share
 * choices are loaded and stored separately through the preferences.
 */
#include "app/screens/members/dialogs/pass_options.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/l10n/texts/select_texts.h"
#include "app/providers/card_reader_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/screens/reader/nfc_scanner.h"
#include "app/widgets/expiration_selector/dynamic_expiration_selector.h"
#include "app/widgets/expiration_selector/expiration_rules.h"
#include "platform/async/scope_link.h"
#include "platform/prefs/preferences_store.h"

#include <QHBoxLayout>

namespace merovin {

namespace {

// These keys name the stored preferences; changing one makes the choice saved under it read as
// absent.
const QString kShareNfcKey = QStringLiteral("addMember_shareViaNfc");
const QString kShareMessageKey = QStringLiteral("addMember_shareViaMessage");
constexpr qint64 kFallbackDays = 30;

Clock& clockOf(const MembersScreenServices& services)
{
    return services.clock != nullptr ? *services.clock : Clock::instance();
}

// Uses the given store or opens one. A failure to open is thrown on to the caller, and both
// callers catch it.
QCoro::Task<std::shared_ptr<Preferences>> storeOf(std::shared_ptr<Preferences> given)
{
    if (given) {
        co_return given;
    }
    std::shared_ptr<Preferences> opened = co_await PreferencesStore::open();
    co_return opened;
}

} // namespace

// The checks run from the type outwards: "nopass" needs nothing, "physical" needs a tag first, and
// then the expiry rules hold for both remaining types. For example, a digital pass with a plan
// chosen, plans loaded and nothing pending is still incomplete until planExpiryReported turns
// true.
bool passOptionsComplete(const PassOptions& options)
{
    if (options.passType == QLatin1String("nopass")) {
        return true;
    }
    if (options.passType == QLatin1String("physical") && !options.nfcValue) {
        return false;
    }
    if (options.plansLoading || options.planPending) {
        return false;
    }
    return !options.plan || options.planExpiryReported;
}

// The null test comes first, so a missing reader simply counts as one that cannot emulate.
bool readerCanEmulate(const MembersScreenServices& services)
{
    const CardReaderProvider* reader = services.reader;
    return reader != nullptr && reader->isConnected() && reader->nativeVasMode() && reader->supportsEmulation();
}

std::optional<QDateTime> passPresetExpiry(const std::optional<QString>& preset, const MembersScreenServices& services)
{
    // The time is read once, so the preset date and the fallback below start from the same moment.
    const qint64 now = clockOf(services).nowMs();
    if (const std::optional<QDateTime> date = presetExpirationDate(preset, std::nullopt, now, LocalZone::system())) {
        return date;
    }
    // These keys have no date of their own. Returning none lets the caller keep the date it has
    // until the selector reports one.
    if (!preset || preset->startsWith(kMembershipKeyPrefix) || *preset == kStartCustomDate ||
        *preset == QLatin1String("Custom date")) {
        return std::nullopt;
    }
    // Any other key that gave no date still yields an expiry: asked on 1 March, it is 31 March at
    // the same time of day.
    return QDateTime::fromMSecsSinceEpoch(now).addDays(kFallbackDays);
}

QCoro::Task<std::pair<bool, bool>> loadShareChoices(std::shared_ptr<Preferences> preferences)
{
    try {
        std::shared_ptr<Preferences> store = co_await storeOf(std::move(preferences));
        // Each choice has its own default, so one absent key does not affect the other.
        co_return std::pair(store->getBool(kShareNfcKey).value_or(true),
                            store->getBool(kShareMessageKey).value_or(false));
    } catch (const std::exception&) {
        co_return std::pair(true, false);
    }
}

QCoro::Task<> saveShareChoices(std::shared_ptr<Preferences> preferences, bool viaNfc, bool viaMessage)
{
    try {
        std::shared_ptr<Preferences> store = co_await storeOf(std::move(preferences));
        // The writes run one after the other within one try: if the first throws, the second is
        // not attempted.
        co_await store->setBool(kShareNfcKey, viaNfc);
        co_await store->setBool(kShareMessageKey, viaMessage);
    } catch (const std::exception&) {
    }
}

// `options` is captured as a plain pointer by the callbacks, so it must outlive the widgets made
// here. The build functions capture by reference and must therefore run inside the `row` call,
// while callbacks that stay with a widget copy what they need. A row's string list must name
// whatever should cause a rebuild; what is missing from it does not refresh a row already shown.
QWidget* passOptionsSection(PassOptions* options, const PassOptionsView& view, const MembersScreenServices& services,
                            std::function<void(PassOptionsChange)> changed, const PassOptionsRowMaker& row)
{
    const ScreenTexts texts(nullptr);
    const QString prefix = view.keyPrefix;
    const QString enabled = QString::number(view.enabled);
    QList<QWidget*> rows;
    // The type, the enabled flag and the offer of "nopass" all change how this control is built,
    // so all three are in its view; the flags become "1" or "0".
    rows.append(row(QStringLiteral("pass-type"), {options->passType, enabled, QString::number(view.offerNoPass)}, [&] {
        QList<MerovinSegment<QString>> segments = {
            {QStringLiteral("digital"), texts::digital(*texts), MerovinIcon::filled(QStringLiteral("smartphone"))},
            {QStringLiteral("physical"), texts::physical(*texts), MerovinIcon::filled(QStringLiteral("credit_card"))},
        };
        if (view.offerNoPass) {
            segments.append(
                {QStringLiteral("nopass"), texts::noPass(*texts), MerovinIcon::filled(QStringLiteral("block"))});
        }
        // Left empty while the section takes no input, so the control has no handler to call.
        std::function<void(const QString&)> onType;
        if (view.enabled) {
            onType = [options, changed](const QString& value) {
                // Picking the type already set is ignored, which spares the dialog a needless
                // `layout` change.
                if (value != options->passType) {
                    options->passType = value;
                    changed(PassOptionsChange::layout);
                }
            };
        }
        auto* type = new MerovinSegmented<QString>(segments, options->passType, onType, true);
        type->setObjectName(prefix + QStringLiteral("-pass-type"));
        // Named by value, so that the rebuilt control gives the focus back to the same choice.
        const QList<MerovinTapTarget*> views = type->segmentViews();
        for (qsizetype i = 0; i < views.size() && i < segments.size(); ++i) {
            views[i]->setObjectName(prefix + QStringLiteral("-pass-type-") + segments[i].value);
        }
        return type;
    }));
    if (options->passType == QLatin1String("digital")) {
        if (view.readerCanEmulate) {
            rows.append(row(QStringLiteral("pass-share-label"), {}, [&] {
                return new MerovinText(texts::shareVia(*texts), merovinFont(MerovinFontRole::caption),
                                       palette::color(palette::kSecondary));
            }));
            // Both flags are part of the view, so a toggle gives a new view, such as "1","0"
            // becoming "1","1", and the pills are built again with the new state.
            const QStringList shares{QString::number(options->shareViaNfc), QString::number(options->shareViaMessage)};
            rows.append(row(QStringLiteral("pass-share"), shares, [&] {
                auto* pills = new QWidget();
                auto* line = new QHBoxLayout(pills);
                line->setContentsMargins(QMargins());
                auto* nfc = new MerovinPill(
                    QStringLiteral("NFC"), options->shareViaNfc,
                    [options, changed] {
                        options->shareViaNfc = !options->shareViaNfc;
                        changed(PassOptionsChange::sharing);
                    },
                    MerovinIcon::filled(QStringLiteral("nfc")));
                nfc->setObjectName(prefix + QStringLiteral("-share-nfc"));
                auto* message = new MerovinPill(
                    texts::message(*texts), options->shareViaMessage,
                    [options, changed] {
                        options->shareViaMessage = !options->shareViaMessage;
                        changed(PassOptionsChange::sharing);
                    },
                    MerovinIcon::filled(QStringLiteral("message")));
                message->setObjectName(prefix + QStringLiteral("-share-message"));
                line->addWidget(nfc);
                line->addWidget(message);
                line->addStretch();
                return pills;
            }));
        }
        // The language matters only when a message goes out, the same condition under which
        // passSendFlag is true for a digital pass.
        if (options->shareViaMessage || !view.readerCanEmulate) {
            // The field keeps its own value: it is built once while it shows.
            rows.append(row(QStringLiteral("pass-language"), {}, [&] {
                MerovinDropdownOptions named;
                named.key = prefix + QStringLiteral("-language");
                named.label = texts::messageLanguage(*texts);
                named.hint = texts::selectLanguage(*texts);
                auto* language = new MerovinDropdownField<QString>(
                    [options](const std::optional<QString>& value) {
                        // The locale is written without a call to `changed`, since
                        // passOptionsComplete does not depend on it.
                        if (value) {
                            options->locale = *value;
                        }
                    },
                    {{QStringLiteral("hr"), QStringLiteral("Hrvatski"), std::nullopt, std::nullopt},
                     {QStringLiteral("en"), QStringLiteral("English"), std::nullopt, std::nullopt},
                     {QStringLiteral("sl"), QStringLiteral("Sloven\u0161\u010dina"), std::nullopt, std::nullopt}},
                    options->locale, named);
                language->setObjectName(prefix + QStringLiteral("-language"));
                return language;
            }));
        }
    } else if (options->passType == QLatin1String("physical")) {
        rows.append(row(QStringLiteral("pass-nfc-scanner"), {}, [&] {
            NfcScannerServices scanner;
            scanner.reader = services.reader;
            scanner.clock = services.clock;
            auto* nfc = new NfcScanner(
                [options, changed](const QString& uid) {
                    // The tag stays in the options when the type is switched away from "physical";
                    // passOptionsComplete looks at it only for that type.
                    options->nfcValue = uid;
                    changed(PassOptionsChange::value);
                },
                scanner);
            nfc->setObjectName(prefix + QStringLiteral("-nfc-scanner"));
            return nfc;
        }));
    }
    if (options->passType != QLatin1String("nopass")) {
        // The selector keeps its choices and reports while it shows; a new template builds it again.
        rows.append(row(QStringLiteral("pass-expiration"), {view.templateId.value_or(QString())}, [&] {
            ExpirationSelectorInputs inputs;
            // The present choices seed the selector, so one rebuilt for another template starts
            // from them and not from defaults.
            inputs.selectedExpiration = options->expiryPreset;
            inputs.selectedPlan = options->plan;
            inputs.templateId = view.templateId;
            inputs.planExpiry = services.planExpiry;
            ExpirationSelectorReports reports;
            reports.onExpirationChanged = [options, services, changed](std::optional<QString> key) {
                options->expiryPreset = key;
                // A plan key or the custom date gives none here, and the earlier expirationDate
                // stays until onExpirationDateChanged replaces it.
                if (const std::optional<QDateTime> date = passPresetExpiry(key, services)) {
                    options->expirationDate = *date;
                }
                changed(PassOptionsChange::value);
            };
            reports.onExpirationDateChanged = [options, changed](QDateTime date) {
                options->expirationDate = date;
                // A reported date counts as the plan's expiry only while a plan is chosen; without
                // one the flag goes back to false, which passOptionsComplete then ignores.
                options->planExpiryReported = options->plan.has_value();
                changed(PassOptionsChange::value);
            };
            reports.onPlanChanged = [options, changed](std::optional<MembershipPlan> plan) {
                options->plan = std::move(plan);
                // Everything tied to the previous plan is reset. The new plan's date has to be
                // reported after this call, because planExpiryReported is cleared here and only a
                // date report sets it again.
                options->initialArrivals = 0;
                options->planPending = false;
                options->planExpiryReported = false;
                changed(PassOptionsChange::value);
            };
            reports.onInitialArrivalsChanged = [options](int arrivals) { options->initialArrivals = arrivals; };
            // Set before the selector exists, so the pass counts as incomplete until
            // contentChanged reports that loading has ended.
            options->plansLoading = true;
            auto* selector = new DynamicExpirationSelector(inputs, reports, services.plans, services.clock);
            // The selector is also the context object, so the connection ends with it and the
            // captured pointer is not used after its destruction.
            QObject::connect(selector, &DynamicExpirationSelector::contentChanged, selector,
                             [options, selector, changed] {
                                 options->plansLoading = selector->isLoading();
                                 const std::optional<MembershipPlan>& picked = selector->chosenPlan();
                                 // Compares the plan picked in the selector with the one reported,
                                 // an empty id standing for no plan. If "gold" is picked while
                                 // options->plan is none, "gold" differs from "" and the plan is
                                 // pending; once onPlanChanged has stored it, the ids match.
                                 options->planPending = (picked ? picked->id : QString()) !=
                                                        (options->plan ? options->plan->id : QString());
                                 changed(PassOptionsChange::value);
                             });
            return selector;
        }));
    }
    // The cast relies on the key "pass" being used for nothing but this section. Its view holds
    // only the title, so the section is kept when the rows inside it change.
    auto* section = static_cast<MerovinSection*>(row(QStringLiteral("pass"), {texts::pass(*texts)}, [&] {
        MerovinSectionData data;
        data.title = texts::pass(*texts);
        data.rows = rows;
        return new MerovinSection(data);
    }));
    // A kept section did not run the build function above, so the current rows are handed over
    // here in either case.
    section->setRows(rows);
    return section;
}

} // namespace merovin
