#include "app/screens/team/team_edit_sheet.h"

#include "app/design/theme/team_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/team_permission_presets.h"
#include "app/screens/team/team_role_tile.h"
#include "app/screens/team/team_sheet_rules.h"
#include "app/services/team/sub_account_service.h"
#include "app/utils/friendly_error.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

const QString kCustom = QStringLiteral("CUSTOM");

} // namespace

TeamEditSheet::TeamEditSheet(AuthedHttp api, SubAccount member, QWidget* parent)
    : QWidget(parent), api_(std::move(api)), member_(std::move(member)),
      name_(new MerovinTextController(member_.displayName, this)), active_(member_.isActive),
      role_(detectPreset(member_.permissions)), startedCustom_(role_ == kCustom)
{
    setObjectName(QStringLiteral("team-edit-sheet"));
    const auto t = texts();
    const TeamMetrics& m = kTeamMetrics;
    auto* body = new QWidget;
    auto* fields = new QVBoxLayout(body);
    fields->setContentsMargins(QMargins());
    fields->setSpacing(m.fieldSpacing);
    auto* emailText = new MerovinTextController(member_.email, this);
    MerovinTextFieldOptions email;
    email.controller = emailText;
    email.label = t->email();
    email.enabled = false;
    auto* emailField = new MerovinTextField(email);
    emailField->setObjectName(QStringLiteral("team-edit-email"));
    fields->addWidget(emailField);
    MerovinTextFieldOptions name;
    name.controller = name_;
    name.label = t->displayName();
    name.keyboardType = MerovinKeyboardType::name;
    auto* nameField = new MerovinTextField(name);
    nameField->setObjectName(QStringLiteral("team-edit-name"));
    fields->addWidget(nameField);
    auto* choices = new QWidget;
    choicesLayout_ = new QVBoxLayout(choices);
    choicesLayout_->setContentsMargins(QMargins());
    choicesLayout_->setSpacing(m.rowSpacing);
    fields->addWidget(choices);
    remove_ = MerovinButton::text(
        t->removeTeamMember(), [this] { closeMerovinSheetWith(this, TeamEditAnswer::remove); },
        MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("delete")));
    remove_->setForegroundOverride(QColor::fromRgba(m.destructive));
    remove_->setObjectName(QStringLiteral("team-edit-remove"));
    fields->addWidget(remove_, 0, Qt::AlignLeft);

    buildChoices();
    cancel_ = MerovinButton::secondary(t->cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("team-edit-cancel"));
    save_ = new MerovinButton(t->save(), [this] { save(); });
    save_->setObjectName(QStringLiteral("team-edit-save"));
    MerovinFormSheetData data;
    data.title = t->editTeamMember();
    data.body = body;
    data.actions = {cancel_.data(), save_.data()};
    data.scrollable = true;
    data.maxWidth = m.sheetMaxWidth;
    form_ = new MerovinFormSheet(data);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(form_);
    updateButtons();
}

void TeamEditSheet::buildChoices()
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
    const auto rebuild = [this] {
        QTimer::singleShot(0, this, [this] {
            buildChoices();
            updateButtons();
        });
    };
    MerovinSwitchTileData active;
    active.title = active_ ? t->active() : t->inactive();
    active.value = active_;
    active.onChanged = [this, rebuild](bool on) {
        active_ = on;
        rebuild();
    };
    active.readOnly = saving_;
    QWidget* activeTile = makeMerovinSwitchTile(active);
    activeTile->setObjectName(QStringLiteral("team-edit-active"));
    choicesLayout_->addWidget(activeTile);
    choicesLayout_->addWidget(teamSheetLabel(t->role()));
    if (startedCustom_ && role_ == kCustom) {
        choicesLayout_->addWidget(teamRoleTile(
            kCustom, true, [] {}, *t));
    }
    for (const QString& role : offeredTeamRoles()) {
        choicesLayout_->addWidget(teamRoleTile(
            role, role_ == role,
            [this, role, rebuild] {
                if (!saving_ && role_ != role) {
                    role_ = role;
                    rebuild();
                }
            },
            *t));
    }
    if (error_) {
        auto* banner = new MerovinNotice(MerovinNoticeTone::error, *error_);
        banner->setObjectName(QStringLiteral("team-edit-error"));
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

void TeamEditSheet::updateButtons()
{
    save_->setOnPressed(saving_ ? std::function<void()>() : [this] { save(); });
    save_->setBusy(saving_);
    cancel_->setOnPressed(saving_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    remove_->setOnPressed(saving_ ? std::function<void()>()
                                  : [this] { closeMerovinSheetWith(this, TeamEditAnswer::remove); });
    form_->setBusy(saving_);
}

void TeamEditSheet::save()
{
    saving_ = true;
    error_.reset();
    buildChoices();
    updateButtons();
    const auto send = [api = api_, id = member_.id, name = name_->text().trimmed(), active = active_,
                       permissions =
                           editedPermissions(role_, member_.permissions)]() -> QCoro::Task<std::optional<QString>> {
        try {
            QCoro::Task<> updating = SubAccountService::updateSubAccount(api, id, name, active, permissions);
            co_await std::move(updating);
            co_return std::nullopt;
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return friendlyErrorMessage(error);
        }
    };
    scope_.start(send, [this](std::optional<QString> failure) {
        if (!failure) {
            closeMerovinSheetWith(this, TeamEditAnswer::saved);
            return;
        }
        saving_ = false;
        error_ = failure;
        buildChoices();
        updateButtons();
    });
}

QCoro::Task<std::optional<TeamEditAnswer>> showTeamEditSheet(QWidget* context, AuthedHttp api, SubAccount member)
{
    MerovinSheetOptions options;
    options.maxWidth = kTeamMetrics.sheetMaxWidth;
    QCoro::Task<std::optional<TeamEditAnswer>> showing = showMerovinSheet<TeamEditAnswer>(
        context, [api, member] { return new TeamEditSheet(api, member); }, options);
    std::optional<TeamEditAnswer> answer = co_await std::move(showing);
    co_return answer;
}

} // namespace merovin
