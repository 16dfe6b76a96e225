#include "app/screens/team/team_invite_sheet.h"

#include "app/design/theme/team_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/team_provider.h"
#include "app/screens/team/team_role_tile.h"
#include "app/screens/team/team_write_failure.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <variant>

namespace merovin {

namespace {

std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

} // namespace

TeamInviteSheet::TeamInviteSheet(TeamProvider* team, QWidget* parent)
    : QWidget(parent), team_(team), email_(new MerovinTextController(QString(), this)),
      name_(new MerovinTextController(QString(), this))
{
    setObjectName(QStringLiteral("team-invite-sheet"));
    const auto t = texts();
    const TeamMetrics& m = kTeamMetrics;
    auto* body = new QWidget;
    auto* fields = new QVBoxLayout(body);
    fields->setContentsMargins(QMargins());
    fields->setSpacing(m.fieldSpacing);
    MerovinTextFieldOptions email;
    email.controller = email_;
    email.label = t->email();
    email.keyboardType = MerovinKeyboardType::email;
    email.autofocus = true;
    const QString emailRequired = t->emailRequired();
    email.validator = [this, emailRequired](const QString&) -> std::optional<QString> {
        return emailError_ ? std::optional(emailRequired) : std::nullopt;
    };
    email.onChanged = [this](const QString&) {
        if (emailError_) {
            emailError_ = false;
            emailField_->validate();
        }
        updateButtons();
    };
    emailField_ = new MerovinTextField(email);
    emailField_->setObjectName(QStringLiteral("team-invite-email"));
    setMerovinAutofocus(emailField_->editorWidget());
    fields->addWidget(emailField_);
    MerovinTextFieldOptions name;
    name.controller = name_;
    name.label = t->displayName();
    name.keyboardType = MerovinKeyboardType::name;
    auto* nameField = new MerovinTextField(name);
    nameField->setObjectName(QStringLiteral("team-invite-name"));
    fields->addWidget(nameField);
    choices_ = new QWidget;
    choicesLayout_ = new QVBoxLayout(choices_);
    choicesLayout_->setContentsMargins(QMargins());
    choicesLayout_->setSpacing(m.rowSpacing);
    fields->addWidget(choices_);

    buildChoices();
    cancel_ = MerovinButton::secondary(t->cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("team-invite-cancel"));
    invite_ = new MerovinButton(t->inviteMember(), {});
    invite_->setObjectName(QStringLiteral("team-invite-submit"));
    MerovinFormSheetData data;
    data.title = t->inviteMember();
    data.body = body;
    data.actions = {cancel_.data(), invite_.data()};
    data.scrollable = true;
    data.maxWidth = m.sheetMaxWidth;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    form_ = new MerovinFormSheet(data);
    layout->addWidget(form_);
    updateButtons();

    if (!team_) {
        return;
    }
    const auto load = [team = team_]() { return team->locations(); };
    scope_.start(
        [load]() -> QCoro::Task<std::variant<std::vector<TeamLocationChoice>, QString>> {
            try {
                std::vector<TeamLocationChoice> locations = co_await load();
                co_return locations;
            } catch (const std::exception& error) {
                rethrowIfCancelled();
                co_return friendlyErrorMessage(error);
            }
        },
        [this](std::variant<std::vector<TeamLocationChoice>, QString> answer) {
            locationsLoading_ = false;
            if (auto* locations = std::get_if<std::vector<TeamLocationChoice>>(&answer)) {
                locations_ = std::move(*locations);
            } else {
                locationsError_ = std::get<QString>(answer);
            }
            buildChoices();
            updateButtons();
        });
}

void TeamInviteSheet::buildChoices()
{
    QScrollArea* scroll = nullptr;
    for (QWidget* up = choicesLayout_->parentWidget(); up != nullptr && up != this; up = up->parentWidget()) {
        if ((scroll = qobject_cast<QScrollArea*>(up)) != nullptr) {
            break;
        }
    }
    const int scrolled = scroll ? scroll->verticalScrollBar()->value() : 0;
    while (QLayoutItem* item = choicesLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const auto t = texts();
    const auto later = [this](std::function<void()> change) {
        return [this, change = std::move(change)] {
            change();
            QTimer::singleShot(0, this, [this] {
                buildChoices();
                updateButtons();
            });
        };
    };
    choicesLayout_->addWidget(teamSheetLabel(t->role()));
    for (const QString& role : offeredTeamRoles()) {
        choicesLayout_->addWidget(teamRoleTile(role, role_ == role, later([this, role] { role_ = role; }), *t));
    }
    choicesLayout_->addWidget(teamSheetLabel(t->location()));
    if (locationsLoading_) {
        auto* loader = new MerovinLoader(kTeamMetrics.spinnerSize);
        loader->setObjectName(QStringLiteral("team-invite-locations-loading"));
        choicesLayout_->addWidget(loader, 0, Qt::AlignLeft);
    } else if (locations_.empty()) {
        auto* note = new MerovinNotice(MerovinNoticeTone::info, t->noLocationsCreateOnWeb());
        note->setObjectName(QStringLiteral("team-invite-no-locations"));
        choicesLayout_->addWidget(note);
    } else {
        const bool marks = showsPrimaryMark(selection_);
        for (const TeamLocationChoice& location : locations_) {
            const bool selected = selection_.selected.contains(location.id);
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(QMargins());
            row->setSpacing(kTeamMetrics.rowSpacing);
            const QString id = location.id;
            auto* check = new MerovinCheckboxRow(location.name, selected, [this, id](bool on) {
                selection_ = toggleTeamLocation(selection_, id, on);
                QTimer::singleShot(0, this, [this] {
                    buildChoices();
                    updateButtons();
                });
            });
            check->setObjectName(QStringLiteral("team-location-") + id);
            row->addWidget(check, 1);
            if (selected && marks) {
                MerovinSelectCardData primary;
                primary.title = t->primaryLocation();
                primary.radio = true;
                primary.selected = selection_.primary == id;
                primary.onTap = later([this, id] { selection_.primary = id; });
                auto* mark = new MerovinSelectCard(primary);
                mark->setObjectName(QStringLiteral("team-primary-") + id);
                row->addWidget(mark);
            }
            choicesLayout_->addWidget(line);
        }
    }
    if (submitError_) {
        auto* banner = new MerovinNotice(MerovinNoticeTone::error, *submitError_);
        banner->setObjectName(QStringLiteral("team-invite-error"));
        choicesLayout_->addWidget(banner);
    }
    // The scrolling body sizes itself by its content only when asked again; the place read stays.
    if (scroll) {
        QTimer::singleShot(0, scroll, [scroll, scrolled] {
            scroll->updateGeometry();
            scroll->verticalScrollBar()->setValue(scrolled);
        });
    }
}

void TeamInviteSheet::updateButtons()
{
    const bool ready = !submitting_ && !locationsLoading_ && !locations_.empty() && !selection_.selected.isEmpty() &&
                       !email_->text().trimmed().isEmpty();
    invite_->setOnPressed(ready ? std::function<void()>([this] { submit(); }) : std::function<void()>());
    invite_->setBusy(submitting_);
    form_->setBusy(submitting_);
    cancel_->setOnPressed(submitting_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
}

void TeamInviteSheet::submit()
{
    const QString email = email_->text().trimmed();
    if (!isInviteEmail(email)) {
        emailError_ = true;
        emailField_->validate();
        return;
    }
    if (selection_.selected.isEmpty() || !team_) {
        return;
    }
    submitting_ = true;
    submitError_.reset();
    buildChoices();
    updateButtons();
    const QStringList locationIds = selection_.selected;
    const std::optional<QString> primary = selection_.primary ? selection_.primary : locationIds.first();
    const auto send = [team = team_, email, name = name_->text().trimmed(), role = role_, locationIds, primary] {
        return teamWriteFailure(team->invite(email, name, invitePermissions(role), role, locationIds, primary));
    };
    scope_.start(send, [this](std::optional<QString> failure) {
        if (!failure) {
            closeMerovinSheetWith(this, true);
            return;
        }
        submitting_ = false;
        submitError_ = failure;
        buildChoices();
        updateButtons();
    });
}

QCoro::Task<bool> showTeamInviteSheet(QWidget* context, TeamProvider* team)
{
    MerovinSheetOptions options;
    options.maxWidth = kTeamMetrics.sheetMaxWidth;
    QCoro::Task<std::optional<bool>> showing = showMerovinSheet<bool>(
        context, [team] { return new TeamInviteSheet(team); }, options);
    std::optional<bool> sent = co_await std::move(showing);
    co_return sent.value_or(false);
}

} // namespace merovin
