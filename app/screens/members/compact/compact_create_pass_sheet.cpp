#include "app/screens/members/compact/compact_create_pass_sheet.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/log/log_categories.h"
#include "app/models/phone_delivery.h"
#include "app/providers/members/member_data.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/screens/members/compact/compact_sheet_frame.h"
#include "app/screens/members/compact/pass_form_section.h"
#include "app/screens/members/dialogs/pass_delivery_report.h"
#include "app/screens/members/dialogs/sheet_body_fit.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

namespace {

constexpr const CompactMemberMetrics& kMetrics = kCompactMemberMetrics;

// What one creation needs, copied so that it can finish after the sheet has gone.
struct CreationRun {
    PassFormValue value;
    MemberRecord member;
    TemplateRecord passTemplate;
    CompactPassTemplateFacts facts;
    std::shared_ptr<const MemberData> data;
    QString accountId;
    QString idempotencyKey;
};

struct CreationOutcome {
    Json result;
    std::optional<QString> passId;
    bool sentToPhone = false;
};

QCoro::Task<CreationOutcome> runCreation(CreationRun run)
{
    const std::optional<QString> email = recordText(run.member, "email");
    const std::optional<QString> phone = recordText(run.member, "phone");
    const bool toEmail = compactEmailValid(email);
    const bool toPhone = compactPhoneValid(phone);
    firestore::Map data = run.member;
    if (const std::optional<QString> id = recordText(run.member, "id")) {
        data.set("memberId", id->toStdString());
    }
    if (run.value.plan) {
        data.set("membershipPlan", run.value.plan->id.toStdString());
        data.set("membershipPlanName", run.value.plan->name.toStdString());
        data.set("membershipType", run.value.plan->name.toStdString());
    }
    data.set("preferredLanguage", run.value.locale.toStdString());
    const firestore::Map design = run.facts.design.value_or(firestore::Map{});
    std::optional<qint64> stamps;
    std::optional<double> points;
    if (run.facts.isLoyalty && run.facts.usesStamps) {
        stamps = run.value.startingStamps.value_or(0);
    }
    if (run.facts.isLoyalty && run.facts.usesPoints) {
        points = run.value.startingPoints.value_or(0);
    }
    const QString ownerId = recordText(run.passTemplate, "userId").value_or(QString());
    CreationOutcome outcome;
    outcome.sentToPhone = toPhone;
    try {
        QCoro::Task<Json> creating = MemberData::required(run.data).createPassFromMemberData(
            stamps, run.value.locale, data, toEmail, toPhone, points, run.passTemplate, run.facts.templateId,
            run.idempotencyKey);
        outcome.result = co_await std::move(creating);
    } catch (const std::exception&) {
        outcome.result = MemberData::failedCreation(friendlyErrorMessage(std::current_exception()));
    }
    const Json& answer = outcome.result;
    const bool success = answer.is_object() && answer.value("success", false) == true;
    if (answer.is_object() && answer.contains("data") && answer["data"].is_object()) {
        const Json& id = answer["data"]["id"];
        if (id.is_string()) {
            outcome.passId = QString::fromStdString(id.get<std::string>());
        } else if (id.is_number()) {
            outcome.passId = QString::fromStdString(id.dump());
        }
    }
    if (success && stamps && *stamps > 0 && outcome.passId) {
        const std::string id = outcome.passId->toStdString();
        firestore::Map pass{{"id", id},
                            {"templateId", run.facts.templateId.toStdString()},
                            {"redemptionValue", id},
                            {"serialNumber", id},
                            {"isValid", true}};
        firestore::Map owner{{"userId", ownerId.toStdString()}};
        const firestore::Map passTemplate =
            design.empty() ? firestore::Map{{"stampCount", int64_t(run.facts.stampTotal)}} : design;
        try {
            QCoro::Task<> setting =
                MemberData::required(run.data).setStamps(run.accountId, pass, owner, passTemplate, int(*stamps));
            co_await std::move(setting);
        } catch (const std::exception&) {
            qCWarning(lcPasses).noquote()
                << "Initial stamp set failed (pass kept):" << friendlyErrorMessage(std::current_exception());
        }
    }
    co_return outcome;
}

} // namespace

CompactCreatePassSheet::CompactCreatePassSheet(MemberRecord member, TemplateRecord passTemplate,
                                               MemberDetailsServices services, std::function<void()> onCreated,
                                               QWidget* page, QWidget* parent)
    : SheetBase(parent), member_(std::move(member)), template_(std::move(passTemplate)), services_(std::move(services)),
      onCreated_(std::move(onCreated)), page_(page), facts_(compactPassTemplateFacts(template_, member_)),
      idempotencyKey_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("compact-create-pass-sheet"));
    refreshNow();
    showBusy();
    scope_.start([this] { return loadPlans(); });
}

CompactCreatePassSheet::~CompactCreatePassSheet() = default;

QCoro::Task<> CompactCreatePassSheet::loadPlans()
{
    try {
        QCoro::Task<std::vector<MembershipPlan>> loading =
            MemberData::required(services_.members.data).plans(facts_.templateId);
        plans_ = co_await std::move(loading);
    } catch (const std::exception&) {
        plans_.clear();
    }
    loadingPlans_ = false;
    refreshNow();
    showBusy();
}

void CompactCreatePassSheet::refresh()
{
    const ScreenTexts texts(page_);
    QWidget* frame = row(QStringLiteral("frame"), true, [&] {
        frame_ = buildCompactSheetFrame(
            this, page_, texts::newPass(*texts), kMetrics.createSheetHeight, texts::create(*texts),
            [this] { create(); }, QStringLiteral("create-pass"));
        return frame_.widget;
    });
    QList<QWidget*> shown;
    if (loadingPlans_) {
        shown.append(row(QStringLiteral("loader"), true, [] {
            auto* line = new QWidget();
            auto* centred = new QHBoxLayout(line);
            centred->setContentsMargins(QMargins());
            auto* loader = new MerovinLoader(kMetrics.pageLoader);
            loader->setObjectName(QStringLiteral("create-pass-loader"));
            centred->addWidget(loader, 0, Qt::AlignHCenter);
            return line;
        }));
    } else {
        shown.append(row(QStringLiteral("form"), true, [this] {
            PassFormInputs inputs;
            inputs.plans = plans_;
            inputs.initialLocale = facts_.defaultLocale;
            inputs.isLoyalty = facts_.isLoyalty;
            inputs.usesStamps = facts_.usesStamps;
            inputs.usesPoints = facts_.usesPoints;
            inputs.stampTotal = facts_.stampTotal;
            inputs.stampImageUrl = facts_.stampImageUrl;
            inputs.fetch = services_.fetch;
            form_ = new PassFormSection(std::move(inputs), [this](const PassFormValue& value) { value_ = value; });
            return form_;
        }));
    }
    // The error line is kept, shown while there is an error.
    auto* errorLine = static_cast<MerovinText*>(row(QStringLiteral("error"), true, [] {
        auto* line =
            new MerovinText(QString(), merovinFont(MerovinFontRole::label), palette::color(palette::kError), 4);
        line->setObjectName(QStringLiteral("create-pass-error"));
        line->hide();
        return line;
    }));
    errorLine->setText(error_.value_or(QString()));
    errorLine->setVisible(error_.has_value());
    shown.append(errorLine);
    QWidget* content = box(QStringLiteral("content"), Qt::Vertical, shown, {}, kMetrics.padding);
    if (frame_.body->indexOf(content) < 0) {
        frame_.body->insertWidget(0, content);
    }
    showRows({frame});
    if (!loadingPlans_) {
        fitSheetBody(this);
    }
}

void CompactCreatePassSheet::showBusy()
{
    frame_.confirm->setBusy(creating_);
    frame_.confirm->setOnPressed(loadingPlans_ || creating_ ? std::function<void()>() : [this] { create(); });
    frame_.cancel->setOnPressed(creating_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
}

void CompactCreatePassSheet::create()
{
    if (!value_ || creating_ || loadingPlans_) {
        return;
    }
    creating_ = true;
    error_.reset();
    refreshNow();
    showBusy();
    scope_.start([this] { return createTask(); });
}

QCoro::Task<> CompactCreatePassSheet::createTask()
{
    const QPointer<QWidget> page = page_;
    CreationRun run;
    run.value = *value_;
    run.member = member_;
    run.passTemplate = template_;
    run.facts = facts_;
    run.data = services_.members.data;
    if (services_.members.user) {
        run.accountId = services_.members.user->effectiveUserId().value_or(QString());
    }
    run.idempotencyKey = idempotencyKey_;
    // A creation under way finishes when the sheet goes first.
    QCoro::Task<CreationOutcome> running = TaskScope::application().run([run] { return runCreation(run); });
    const CreationOutcome outcome = co_await std::move(running);
    const Json& result = outcome.result;
    if (result.is_object() && result.value("success", false) == true) {
        PassDeliveryReport report;
        report.delivery = PhoneDelivery::fromCreateResult(result);
        report.member = member_;
        if (outcome.passId) {
            report.pass = firestore::Map{{"id", outcome.passId->toStdString()}};
        }
        const ScreenTexts texts(page_);
        report.doneText = texts::passCreated(*texts);
        const std::function<void()> onCreated = onCreated_;
        const MembersScreenServices members = services_.members;
        closeMerovinSheet(this);
        if (onCreated) {
            onCreated();
        }
        // The notice and any verification of a held-back number outlive the sheet.
        TaskScope::application().start([page, report, members] { return reportPassDelivery(page, report, members); });
        co_return;
    }
    creating_ = false;
    QString error;
    if (result.is_object() && result.contains("error") && !result["error"].is_null()) {
        error = result["error"].is_string() ? QString::fromStdString(result["error"].get<std::string>())
                                            : QString::fromStdString(result["error"].dump());
    } else {
        error = texts::failedToCreatePass(*ScreenTexts(page_));
    }
    error_ = error;
    refreshNow();
    showBusy();
}

void openCompactCreatePassSheet(QWidget* page, MemberRecord member, TemplateRecord passTemplate,
                                MemberDetailsServices services, std::function<void()> onCreated)
{
    QPointer<QWidget> over(page);
    openMerovinSheet(
        page,
        [over, member, passTemplate, services, onCreated]() -> QWidget* {
            return new MerovinSheetChrome(new CompactCreatePassSheet(member, passTemplate, services, onCreated, over));
        },
        MerovinSheetOptions{}, [](std::any) {});
}

} // namespace merovin
