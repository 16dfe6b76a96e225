/*
 * Collects an invitation in a sheet and sends it through TeamProvider. The constructor creates the
 * fields and buttons, draws the sheet once and then starts loading the locations, so the first
 * view has a loader where the location rows will be. Choices change role_ or selection_ and
 * request a refresh, which ends in updateButtons(); typing an e-mail goes to updateButtons()
 * directly. submit() checks the address, locks the buttons through submitting_ and sends, and the
 * outcome closes the sheet or fills submitError_.
 */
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
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/role_texts.h"
#include "app/providers/team_provider.h"
#include "app/screens/team/team_role_tile.h"
#include "app/screens/team/team_write_failure.h"
#include "app/utils/friendly_error.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <variant>

namespace merovin {

namespace {

// Scrolls every scroll area around `field` to it and gives its editor the focus.
void revealField(MerovinTextField* field)
{
    // Goes on to the topmost parent instead of stopping at the first scroll area, since with
    // nested areas each one may have to move before the field can be seen.
    for (QWidget* up = field->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(field, 0, 0);
        }
    }
    field->editorWidget()->setFocus(Qt::OtherFocusReason);
}

} // namespace

TeamInviteSheet::TeamInviteSheet(TeamProvider* team, QWidget* parent)
    : SheetBase(parent), team_(team), email_(new MerovinTextController(QString(), this)),
      name_(new MerovinTextController(QString(), this))
{
    setObjectName(QStringLiteral("team-invite-sheet"));
    const ScreenTexts t(nullptr);
    MerovinTextFieldOptions email;
    email.controller = email_;
    email.label = texts::email(*t);
    email.keyboardType = MerovinKeyboardType::email;
    email.autofocus = true;
    const QString emailRequired = texts::emailRequired(*t);
    // Ignores the text it is given and reports only emailError_. No error can therefore appear
    // while the user is still typing; submit() sets the flag and calls validate() to show it.
    email.validator = [this, emailRequired](const QString&) -> std::optional<QString> {
        return emailError_ ? std::optional(emailRequired) : std::nullopt;
    };
    email.onChanged = [this](const QString&) {
        // The first edit after a rejected address removes the error at once. The address is not
        // judged again until the next submit().
        if (emailError_) {
            emailError_ = false;
            emailField_->validate();
        }
        // Whether the invite button has a handler depends on the e-mail text, and typing does not
        // go through refresh().
        updateButtons();
    };
    emailField_ = new MerovinTextField(email);
    emailField_->setObjectName(QStringLiteral("team-invite-email"));
    setMerovinAutofocus(emailField_->editorWidget());
    MerovinTextFieldOptions name;
    name.controller = name_;
    name.label = texts::displayName(*t);
    name.keyboardType = MerovinKeyboardType::name;
    nameField_ = new MerovinTextField(name);
    nameField_->setObjectName(QStringLiteral("team-invite-name"));
    cancel_ = MerovinButton::secondary(texts::cancel(*t), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("team-invite-cancel"));
    // Starts without a handler; updateButtons() supplies one when the form is ready.
    invite_ = new MerovinButton(texts::inviteMember(*t), {});
    invite_->setObjectName(QStringLiteral("team-invite-submit"));
    // Needs the fields and both buttons to exist, and runs before the load so that the sheet is
    // drawn while the locations are on their way.
    refreshNow();

    // Without a provider nothing is loaded, and locationsLoading_ keeps the invite button without
    // a handler.
    if (!team_) {
        return;
    }
    const auto load = [team = team_]() { return team->locations(); };
    scope_.start(
        [load]() -> QCoro::Task<std::variant<std::vector<TeamLocationChoice>, QString>> {
            // A std::exception becomes the string alternative of the variant, so the handler below
            // also runs after a failed load and can end the loading state.
            try {
                std::vector<TeamLocationChoice> locations = co_await load();
                co_return locations;
            } catch (const std::exception& error) {
                co_return friendlyErrorMessage(error);
            }
        },
        [this](std::variant<std::vector<TeamLocationChoice>, QString> answer) {
            locationsLoading_ = false;
            // A failed load shows the same note as no locations.
            if (auto* locations = std::get_if<std::vector<TeamLocationChoice>>(&answer)) {
                locations_ = std::move(*locations);
            }
            requestRefresh();
        });
}

void TeamInviteSheet::refresh()
{
    const ScreenTexts t(nullptr);
    const TeamMetrics& m = kTeamMetrics;
    QList<QWidget*> choices{
        row(QStringLiteral("role-label"), texts::role(*t), [&] { return teamSheetLabel(texts::role(*t)); })};
    for (const QString& role : offeredTeamRoles()) {
        const auto choose = [this, role] {
            role_ = role;
            requestRefresh();
        };
        choices.append(row(QStringLiteral("role-") + role, role_ == role,
                           [&] { return teamRoleTile(role, role_ == role, choose, *t); }));
    }
    choices.append(row(QStringLiteral("locations-label"), texts::location(*t),
                       [&] { return teamSheetLabel(texts::location(*t)); }));
    // Loading has to be tested first: locations_ is also empty until the answer arrives, and the
    // other order would show the "no locations" note during the load.
    if (locationsLoading_) {
        choices.append(row(QStringLiteral("locations-loading"), true, [&] {
            auto* line = new QWidget;
            auto* layout = new QHBoxLayout(line);
            layout->setContentsMargins(QMargins());
            auto* loader = new MerovinLoader(m.spinnerSize);
            loader->setObjectName(QStringLiteral("team-invite-locations-loading"));
            layout->addWidget(loader);
            layout->addStretch(1);
            return line;
        }));
    } else if (locations_.empty()) {
        choices.append(row(QStringLiteral("no-locations"), true, [&] {
            auto* note = new MerovinNotice(MerovinNoticeTone::info, texts::noLocationsCreateOnWeb(*t));
            note->setObjectName(QStringLiteral("team-invite-no-locations"));
            return note;
        }));
    } else {
        const bool marks = showsPrimaryMark(selection_);
        for (const TeamLocationChoice& location : locations_) {
            // Copied because the handlers below capture it and are called after this loop has
            // ended.
            const QString id = location.id;
            const bool selected = selection_.selected.contains(id);
            // Only a ticked location can carry the primary mark, so an unticked one cannot be made
            // primary here.
            const bool marked = selected && marks;
            // Holds all the state the row draws: name, ticked, mark offered, mark set. A ticked
            // location "Main" that is the marked primary gives {"Main", "1", "1", "1"}; unticked
            // it gives {"Main", "0", "0", "0"}. A new value that affects the row's look belongs in
            // this list too.
            const QStringList view{location.name, QString::number(selected), QString::number(marked),
                                   QString::number(marked && selection_.primary == id)};
            choices.append(row(QStringLiteral("location-") + id, view, [&] {
                auto* line = new QWidget;
                auto* layout = new QHBoxLayout(line);
                layout->setContentsMargins(QMargins());
                layout->setSpacing(m.rowSpacing);
                auto* check = new MerovinCheckboxRow(location.name, selected, [this, id](bool on) {
                    // Replaces the ticked ids and the primary in one assignment, so no refresh
                    // sees one without the other.
                    selection_ = toggleTeamLocation(selection_, id, on);
                    requestRefresh();
                });
                check->setObjectName(QStringLiteral("team-location-") + id);
                layout->addWidget(check, 1);
                if (marked) {
                    MerovinSelectCardData primary;
                    primary.title = texts::primaryLocation(*t);
                    primary.radio = true;
                    primary.selected = selection_.primary == id;
                    primary.onTap = [this, id] {
                        selection_.primary = id;
                        requestRefresh();
                    };
                    auto* mark = new MerovinSelectCard(primary);
                    mark->setObjectName(QStringLiteral("team-primary-") + id);
                    layout->addWidget(mark);
                }
                return line;
            }));
        }
    }
    if (submitError_) {
        choices.append(row(QStringLiteral("error"), *submitError_, [&] {
            auto* banner = new MerovinNotice(MerovinNoticeTone::error, *submitError_);
            banner->setObjectName(QStringLiteral("team-invite-error"));
            return banner;
        }));
    }
    QWidget* body =
        box(QStringLiteral("body"), Qt::Vertical,
            {emailField_, nameField_, box(QStringLiteral("choices"), Qt::Vertical, choices, {}, m.rowSpacing)}, {},
            m.fieldSpacing);
    // Read before showForm() so that only a form that was already on show is refitted.
    const bool kept = form() != nullptr;
    showForm(teamSheetView(texts::inviteMember(*t), body, {cancel_.data(), invite_.data()}, submitting_));
    if (kept) {
        refitTeamSheet(form());
    }
    updateButtons();
}

void TeamInviteSheet::updateButtons()
{
    // The address only has to be non-blank here: "   " is trimmed to nothing and leaves the button
    // without a handler. Its form is checked in submit(), which can show the error at the field.
    const bool ready = !submitting_ && !locationsLoading_ && !locations_.empty() && !selection_.selected.isEmpty() &&
                       !email_->text().trimmed().isEmpty();
    invite_->setOnPressed(ready ? std::function<void()>([this] { submit(); }) : std::function<void()>());
    invite_->setBusy(submitting_);
    // Needs a form, so updateButtons() may only run after the first showForm(). The constructor's
    // refreshNow() sees to that before the user can type.
    form()->setBusy(submitting_);
    cancel_->setOnPressed(submitting_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
}

void TeamInviteSheet::submit()
{
    const QString email = email_->text().trimmed();
    // Checked before submitting_ is set, so a rejected address leaves the sheet unlocked.
    if (!isInviteEmail(email)) {
        emailError_ = true;
        emailField_->validate();
        // The field may have been scrolled out of view by the time the user reaches the invite
        // button.
        revealField(emailField_);
        return;
    }
    // first() below requires a list that is not empty, and the provider may have been destroyed
    // since the button got its handler.
    if (selection_.selected.isEmpty() || !team_) {
        return;
    }
    submitting_ = true;
    submitError_.reset();
    refreshNow();
    const QStringList locationIds = selection_.selected;
    // With A and B ticked in that order and no mark, A is sent as primary; once B is marked, B is
    // sent.
    const std::optional<QString> primary = selection_.primary ? selection_.primary : locationIds.first();
    // Copies the input at the moment of sending. The role goes out twice, as its own name and as
    // the permissions derived from it.
    const auto send = [team = team_, email, name = name_->text().trimmed(), role = role_, locationIds, primary] {
        return teamWriteFailure(team->invite(email, name, invitePermissions(role), role, locationIds, primary));
    };
    // An empty optional means the invitation was accepted. Otherwise the buttons are unlocked and
    // the input is kept for another try.
    scope_.start(send, [this](std::optional<QString> failure) {
        if (!failure) {
            closeMerovinSheetWith(this, true);
            return;
        }
        submitting_ = false;
        submitError_ = failure;
        requestRefresh();
    });
}

QCoro::Task<bool> showTeamInviteSheet(QWidget* context, TeamProvider* team)
{
    MerovinSheetOptions options;
    options.maxWidth = kTeamMetrics.sheetMaxWidth;
    QCoro::Task<std::optional<bool>> showing = showMerovinSheet<bool>(
        context, [team] { return new TeamInviteSheet(team); }, options);
    // Cancel closes the sheet without a value, which becomes false here; true comes only from a
    // successful submit().
    std::optional<bool> sent = co_await std::move(showing);
    co_return sent.value_or(false);
}

} // namespace merovin
