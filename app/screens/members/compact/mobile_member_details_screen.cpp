#include "app/screens/members/compact/mobile_member_details_screen.h"
#include "app/screens/members/member_rights.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/activity_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/could_texts.h"
#include "app/l10n/texts/delete_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/log/log_categories.h"
#include "app/models/member_form_fields.h"
#include "app/providers/members/member_activity_holder.h"
#include "app/providers/members/member_data.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/screens/members/compact/compact_member_info_card.h"
#include "app/screens/members/compact/compact_member_metrics.h"
#include "app/screens/members/compact/compact_member_resources.h"
#include "app/screens/members/compact/compact_pass_cards.h"
#include "app/utils/exception_text.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/activity/activity_event_tile.h"
#include "app/widgets/activity/activity_filter_chips.h"
#include "platform/errors/error.h"

#include <QDesktopServices>
#include <QScrollArea>
#include <QVBoxLayout>
#include <stdexcept>

namespace merovin {

namespace {

struct PageView {
    int phase = 0;
    QString title;
    bool operator==(const PageView&) const = default;
};

QWidget* band();

// The card with a band under it, spaced as the page's sections; hidden (taking no place) without a card.
QWidget* withBand(QWidget* card)
{
    auto* holder = new QWidget();
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kCompactMemberMetrics.gap);
    if (card == nullptr) {
        holder->hide();
        return holder;
    }
    layout->addWidget(card);
    layout->addWidget(band());
    return holder;
}

QWidget* band()
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* holder = new QWidget();
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(QMargins(0, m.bandGap, 0, m.bandGap));
    auto* line = new QWidget();
    line->setObjectName(QStringLiteral("section-band"));
    line->setFixedHeight(m.bandHeight);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, palette::color(palette::kLine));
    line->setPalette(colours);
    layout->addWidget(line);
    return holder;
}

} // namespace

MobileMemberDetailsScreen::MobileMemberDetailsScreen(QString memberId, MemberDetailsServices services, QWidget* parent)
    : ScreenBase(parent), memberId_(std::move(memberId)), services_(std::move(services)),
      activity_(new FinalHolder<MemberActivityHolder>(services_.members.data, this))
{
    setObjectName(QStringLiteral("mobile-member-details-screen"));
    ensureCompactMemberResources();
    subscribe(activity_, &OneShotHolder::changed);
    scope_.start([this] { return loadRememberedFilter(); });
    reload();
    refreshNow();
}

MobileMemberDetailsScreen::~MobileMemberDetailsScreen() = default;

MobileMemberDetailsScreen::Phase MobileMemberDetailsScreen::phase() const
{
    if (memberLoading_) {
        return Phase::loading;
    }
    if (member_) {
        return Phase::ready;
    }
    return memberNotFound_ ? Phase::notFound : Phase::failed;
}

const std::vector<ScanEvent>& MobileMemberDetailsScreen::activity() const
{
    return activity_->events();
}

bool MobileMemberDetailsScreen::activityLoading() const
{
    return activity_->loadingFirstPage() || activity_->loadingMore();
}

bool MobileMemberDetailsScreen::activityFailed() const
{
    return activity_->state() == OneShotHolder::State::failed || activity_->moreFailed();
}

std::optional<QString> MobileMemberDetailsScreen::accountId() const
{
    return services_.members.user ? services_.members.user->accountWorkedOn() : std::nullopt;
}

bool MobileMemberDetailsScreen::loyaltyTemplate() const
{
    return template_ && recordText(*template_, "type") == QStringLiteral("loyalty");
}

bool MobileMemberDetailsScreen::designCountsStamps() const
{
    const firestore::Value* flag = passDesign_ ? passDesign_->find("useStampCollection") : nullptr;
    return flag && flag->isBoolean() && flag->asBool();
}

qint64 MobileMemberDetailsScreen::designStampCount() const
{
    const firestore::Value* count = passDesign_ ? passDesign_->find("stampCount") : nullptr;
    if (count && count->isInteger()) {
        return count->asInteger();
    }
    return count && count->isDouble() ? qint64(count->asDouble()) : 0;
}

void MobileMemberDetailsScreen::snack(const QString& message, int tone)
{
    MerovinToastOptions options;
    options.tone = static_cast<MerovinToastTone>(tone);
    showMerovinToast(this, message, options);
}

void MobileMemberDetailsScreen::launch(const QUrl& url)
{
    const bool opened = services_.openExternally ? services_.openExternally(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        const ScreenTexts texts(this);
        snack(texts::couldNotOpenUrl(*texts, url.toString()), int(MerovinToastTone::error));
    }
}

void MobileMemberDetailsScreen::close(bool result)
{
    emit closeRequested(result);
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<DesktopInnerNavigator*>(w)) {
            navigator->handleBack();
            return;
        }
    }
}

void MobileMemberDetailsScreen::reload()
{
    loads_.restart().start([this] { return fetchAll(); });
}

QCoro::Task<> MobileMemberDetailsScreen::loadRememberedFilter()
{
    const std::optional<ActivityAction> remembered = co_await MemberData::rememberedActivityAction();
    if (!remembered) {
        co_return;
    }
    filter_ = remembered;
    requestRefresh();
    reloadActivity();
}

QCoro::Task<> MobileMemberDetailsScreen::fetchAll()
{
    QCoro::Task<> member = fetchMember();
    co_await std::move(member);
    if (!member_) {
        co_return;
    }
    // Passes and template land in their own refreshes, whichever comes first.
    passLoads_.restart().start([this] { return loadPasses(); });
    QCoro::Task<> loadingTemplate = loadTemplate();
    co_await std::move(loadingTemplate);
    reloadActivity();
}

QCoro::Task<> MobileMemberDetailsScreen::fetchMember()
{
    memberLoading_ = true;
    memberNotFound_ = false;
    member_.reset();
    requestRefresh();
    try {
        QCoro::Task<std::optional<Member>> reading =
            MemberData::required(services_.members.data).member(memberId_, accountId());
        std::optional<Member> found = co_await std::move(reading);
        if (!found) {
            memberNotFound_ = true;
        } else {
            member_ = std::move(found->record);
        }
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Error fetching member data: " + exceptionText(std::current_exception());
    }
    memberLoading_ = false;
    requestRefresh();
}

QCoro::Task<> MobileMemberDetailsScreen::loadPasses()
{
    if (!member_) {
        co_return;
    }
    passesLoading_ = true;
    requestRefresh();
    try {
        const std::optional<QString> id = recordText(*member_, "id");
        if (!id) {
            throw Error({"members", "no-id"}, "Member ID is missing");
        }
        QCoro::Task<std::vector<firestore::Map>> reading =
            MemberData::required(services_.members.data).passesOf(*id, accountId());
        std::vector<firestore::Map> passes = co_await std::move(reading);
        passes_ = std::move(passes);
        ++shown_;
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Error loading passes: " + exceptionText(std::current_exception());
    }
    passesLoading_ = false;
    requestRefresh();
}

QCoro::Task<> MobileMemberDetailsScreen::loadTemplate()
{
    if (!member_) {
        co_return;
    }
    templateLoading_ = true;
    requestRefresh();
    try {
        const std::optional<QString> templateId = recordText(*member_, "templateId");
        if (!templateId) {
            throw Error({"templates", "no-id"}, "Template ID is missing");
        }
        QCoro::Task<TemplateRecord> reading = MemberData::required(services_.members.data).passTemplate(*templateId);
        TemplateRecord record = co_await std::move(reading);
        if (const std::optional<std::vector<firestore::Value>> fields = enrollFormFieldList(record)) {
            FormFieldList enrol;
            for (const firestore::Value& field : *fields) {
                if (field.isMap()) {
                    enrol.push_back(field.asMap());
                }
            }
            enrolFields_ = std::move(enrol);
        }
        bool unreadable = false;
        firestore::Map design = templatePassDesign(record, &unreadable);
        if (unreadable) {
            qCDebug(lcMembers) << "Error parsing template pass JSON";
            passDesign_.reset();
        } else {
            passDesign_ = std::move(design);
        }
        template_ = std::move(record);
    } catch (const std::exception&) {
        qCDebug(lcMembers).noquote() << "Error loading template data: " + exceptionText(std::current_exception());
    }
    templateLoading_ = false;
    requestRefresh();
}

void MobileMemberDetailsScreen::reloadActivity()
{
    if (!member_ || !services_.members.data) {
        return;
    }
    const QList<ActivityAction> offered = activityActionsFor(template_ ? &*template_ : nullptr);
    const std::optional<ActivityAction> filter =
        filter_ && offered.contains(*filter_) ? filter_ : std::optional<ActivityAction>();
    activity_->setQuery(accountId().value_or(QString()), memberId_, filter);
    activity_->reload();
}

void MobileMemberDetailsScreen::loadMoreActivity()
{
    activity_->loadMore();
}

void MobileMemberDetailsScreen::setActivityAction(std::optional<ActivityAction> action)
{
    filter_ = action;
    TaskScope::application().start([action] { return MemberData::rememberActivityAction(action); });
    reloadActivity();
    requestRefresh();
}

void MobileMemberDetailsScreen::reloadPasses()
{
    passLoads_.restart().start([this] { return passesThenActivity(); });
}

QCoro::Task<> MobileMemberDetailsScreen::passesThenActivity()
{
    QCoro::Task<> passes = loadPasses();
    co_await std::move(passes);
    reloadActivity();
}

void MobileMemberDetailsScreen::refresh()
{
    const ScreenTexts texts(this);
    const Phase current = phase();
    PageView view;
    view.phase = int(current);
    switch (current) {
    case Phase::ready:
        view.title =
            recordText(*member_, "name").value_or(recordText(*member_, "fullName").value_or(texts::unknown(*texts)));
        break;
    case Phase::loading:
        view.title = texts::loadingMemberDetails(*texts);
        break;
    default:
        view.title = texts::memberDetails(*texts);
        break;
    }
    QWidget* page = row(
        QStringLiteral("page"), view, [&] { return buildPage(current, view.title); },
        [&view](QWidget* kept, const PageView& before) {
            if (before.phase != view.phase) {
                return false;
            }
            static_cast<MerovinPage*>(kept)->appBar()->setTitle(view.title);
            return true;
        });
    if (current == Phase::ready) {
        auto* content = page->findChild<QWidget*>(QStringLiteral("member-details-content"));
        QWidget* column = box(QStringLiteral("sections"), Qt::Vertical, sections(), {}, kCompactMemberMetrics.gap);
        if (content != nullptr && column->parentWidget() != content) {
            // A new page (after another phase) takes the kept sections.
            auto* layout = static_cast<QVBoxLayout*>(content->layout());
            layout->addWidget(column);
            layout->addStretch(1);
        }
    }
    showBody(page);
}

QWidget* MobileMemberDetailsScreen::buildPage(Phase phase, const QString& title)
{
    const ScreenTexts texts(this);
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    MerovinPageData data;
    data.title = title;
    QPointer<MobileMemberDetailsScreen> self(this);
    switch (phase) {
    case Phase::ready: {
        const MemberRights rights = MemberRights::of(services_.members.user.data());
        // A title bar action that calls the page while it is there.
        const auto action = [&data, self](const char* icon, const QString& label, const char* name,
                                          void (MobileMemberDetailsScreen::*call)(), bool destructive = false) {
            auto* button = new MerovinIconButton(
                MerovinIcon::filled(QString::fromLatin1(icon)), label,
                [self, call] {
                    if (self) {
                        (self.data()->*call)();
                    }
                },
                destructive);
            button->setObjectName(QString::fromLatin1(name));
            data.actions.append(button);
        };
        // The page's pull to refresh: the member, its passes and template, then the activity.
        action("refresh", texts::refresh(*texts), "member-details-refresh", &MobileMemberDetailsScreen::reload);
        if (rights.edit) {
            action("edit", texts::editMember(*texts), "member-details-edit", &MobileMemberDetailsScreen::editMember);
        }
        if (rights.remove) {
            action("delete", texts::deleteMember(*texts), "member-details-delete",
                   &MobileMemberDetailsScreen::deleteMember, true);
        }
        auto* scroll = new QScrollArea();
        scroll->setObjectName(QStringLiteral("member-details-scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget();
        content->setObjectName(QStringLiteral("member-details-content"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(m.padding, m.padding, m.padding, m.padding);
        layout->setSpacing(m.gap);
        scroll->setWidget(content);
        // The page paints its own background under the list.
        scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        data.body = scroll;
        break;
    }
    case Phase::loading: {
        auto* holder = new QWidget();
        holder->setObjectName(QStringLiteral("member-details-loading"));
        auto* column = new QVBoxLayout(holder);
        column->addWidget(new MerovinLoader(m.pageLoader), 0, Qt::AlignCenter);
        data.body = holder;
        break;
    }
    case Phase::notFound: {
        auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("person_off")),
                                            texts::memberNotFound(*texts), {}, nullptr);
        empty->setObjectName(QStringLiteral("member-details-not-found"));
        data.body = empty;
        break;
    }
    case Phase::failed: {
        auto* failed = new MerovinErrorState(
            texts::somethingWentWrong(*texts),
            [self] {
                if (self) {
                    self->reload();
                }
            },
            {}, QStringLiteral("member-details-retry"));
        failed->setObjectName(QStringLiteral("member-details-failed"));
        data.body = failed;
        break;
    }
    }
    auto* page = new MerovinPage(data);
    page->setObjectName(QStringLiteral("mobile-member-details-page"));
    return page;
}

QList<QWidget*> MobileMemberDetailsScreen::sections()
{
    // Each section is kept while what it shows stays, so an update elsewhere keeps its focus and place.
    QList<QWidget*> list;
    if (templateLoading_) {
        list << row(QStringLiteral("info-loading"), true,
                    [] { return withBand(new MerovinLoader(kCompactMemberMetrics.sectionLoader)); });
    } else {
        const std::pair<MemberRecord, FormFieldList> info{*member_, enrolFields_};
        list << row(QStringLiteral("info"), info, [this] { return withBand(infoCard()); });
    }
    const CompactPassesView passes = passesView();
    list << row(QStringLiteral("passes"), passes, [this, &passes] { return passesSection(passes); });
    list << row(QStringLiteral("band-passes"), true, [] { return band(); });
    const ActivityView activity{activityActionsFor(template_ ? &*template_ : nullptr),
                                filter_,
                                template_ && recordText(*template_, "type") == QStringLiteral("loyalty"),
                                activity_->events(),
                                activityLoading(),
                                activityFailed(),
                                activity_->hasMore()};
    list << row(QStringLiteral("activity"), activity, [this] { return activitySection(); });
    return list;
}

QWidget* MobileMemberDetailsScreen::infoCard()
{
    QPointer<MobileMemberDetailsScreen> self(this);
    return buildCompactMemberInfoCard(*member_, enrolFields_, [self](const QUrl& url) {
        if (self) {
            self->launch(url);
        }
    });
}

CompactPassesView MobileMemberDetailsScreen::passesView() const
{
    CompactPassesView view;
    view.passes = passes_;
    view.loading = passesLoading_;
    view.templateLoaded = template_.has_value();
    view.loyaltyTemplate = loyaltyTemplate();
    view.countsStamps = designCountsStamps();
    view.stampCount = designStampCount();
    view.loyaltySheets = template_.has_value() && static_cast<bool>(services_.loyaltyDialog);
    view.rights = MemberRights::of(services_.members.user.data());
    return view;
}

QWidget* MobileMemberDetailsScreen::passesSection(const CompactPassesView& view)
{
    QPointer<MobileMemberDetailsScreen> self(this);
    CompactPassesActions actions;
    actions.add = [self] {
        if (self) {
            self->addPass();
        }
    };
    actions.qr = [self](const firestore::Map& pass) {
        if (self) {
            self->showPassQr(pass);
        }
    };
    actions.menu = [self](CompactPassAction action, const firestore::Map& pass) {
        if (self) {
            self->runPassAction(action, pass);
        }
    };
    return buildCompactPassesSection(view, actions);
}

QWidget* MobileMemberDetailsScreen::activitySection()
{
    const ScreenTexts texts(this);
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* section = new QWidget();
    section->setObjectName(QStringLiteral("member-activity"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(m.gap);
    layout->addWidget(compactSectionHeader(MerovinIcon::filled(QStringLiteral("history")), texts::activity(*texts)));
    QPointer<MobileMemberDetailsScreen> self(this);
    auto* chips = new ActivityFilterChips(activityActionsFor(template_ ? &*template_ : nullptr), filter_,
                                          [self](std::optional<ActivityAction> action) {
                                              if (self) {
                                                  self->setActivityAction(action);
                                              }
                                          });
    for (auto* scroller : chips->findChildren<QScrollArea*>()) {
        scroller->viewport()->setAutoFillBackground(false);
        if (QWidget* strip = scroller->widget()) {
            strip->setAutoFillBackground(false);
        }
    }
    layout->addWidget(chips);
    const bool isLoyalty = template_ && recordText(*template_, "type") == QStringLiteral("loyalty");
    for (const ScanEvent& event : activity_->events()) {
        layout->addWidget(new ActivityEventTile(event, isLoyalty, ActivityRowStyle::memberDetails));
    }
    if (activityLoading()) {
        layout->addWidget(new MerovinLoader(activity_->events().empty() ? m.pageLoader : m.sectionLoader), 0,
                          Qt::AlignCenter);
    } else if (activityFailed()) {
        layout->addWidget(new MerovinErrorState(
            texts::somethingWentWrong(*texts),
            [self] {
                if (self) {
                    self->reloadActivity();
                }
            },
            {}, QStringLiteral("member-activity-retry")));
    } else if (activity_->events().empty()) {
        auto* empty = new MerovinText(texts::noRecentActivity(*texts), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kSecondary));
        empty->setObjectName(QStringLiteral("member-activity-empty"));
        layout->addWidget(empty);
    } else if (activity_->hasMore()) {
        auto* more = MerovinButton::text(texts::loadMore(*texts), [self] {
            if (self) {
                self->loadMoreActivity();
            }
        });
        more->setObjectName(QStringLiteral("member-activity-more"));
        layout->addWidget(more, 0, Qt::AlignCenter);
    }
    return section;
}

void MobileMemberDetailsScreen::deleteMember()
{
    if (!member_) {
        return;
    }
    scope_.start([this, member = *member_] { return deleteFlow(member); });
}

QCoro::Task<> MobileMemberDetailsScreen::deleteFlow(MemberRecord member)
{
    const ScreenTexts texts(this);
    const QString name =
        recordText(member, "name").value_or(recordText(member, "fullName").value_or(texts::thisMember(*texts)));
    auto failure = std::make_shared<std::optional<QString>>();
    const std::shared_ptr<const MemberData> data = services_.members.data;
    const QString memberId = recordText(member, "id").value_or(memberId_);
    MerovinConfirmAction action = [data, memberId, failure]() -> QCoro::Task<bool> {
        try {
            QCoro::Task<> deleting = MemberData::required(data).deleteMember(memberId);
            co_await std::move(deleting);
        } catch (const std::exception&) {
            *failure = friendlyErrorMessage(std::current_exception());
        }
        co_return true;
    };
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    options.confirmKey = QStringLiteral("member-delete-confirm");
    QCoro::Task<bool> asking = showConfirmSheet(
        this, texts::delete_(*texts), MerovinIcon::filled(QStringLiteral("delete")),
        texts::deleteMemberConfirm(*texts, name), std::move(action), texts::deleteMember(*texts), options);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed) {
        co_return;
    }
    if (*failure) {
        snack(texts::couldNotDeleteMember(*texts, **failure), int(MerovinToastTone::error));
        co_return;
    }
    close(true);
}

} // namespace merovin
