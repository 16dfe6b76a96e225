/*
 * Builds the avatar of a top bar and the menu it opens. A left click makes a new menu from
 * entries(), which reads the provider at that moment; a chosen row queues its value to choose(),
 * which starts the logout or the account switch in the application's scope. The value strings tie
 * avatarMenuEntries, openMenu and choose together, so "logout" and the "account:" prefix must stay
 * the same in all three. The avatar, by contrast, is filled in once by the constructor.
 */
#include "app/widgets/account/account_avatar_button.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_menu_style.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_menu_placement.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/providers/user_data_provider.h"
#include "app/widgets/account/account_avatar.h"
#include "app/widgets/account/account_rules.h"
#include "app/widgets/account/account_widget_metrics.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

namespace merovin {

namespace {

// A missing provider counts as signed out, which spares the callers a null check of their own.
std::optional<auth::AuthUser> signedInUser(const UserDataProvider* provider)
{
    return provider ? provider->signedInUser() : std::nullopt;
}

// Wraps the content in a holder of fixed height so that rows line up. The menu is the action's
// parent, and setDefaultWidget hands the holder to the action, which is why the holder is created
// without a parent.
QWidgetAction* rowAction(QMenu* menu, QWidget* content)
{
    auto* action = new QWidgetAction(menu);
    auto* holder = new QWidget();
    holder->setFixedHeight(kAccountWidgetMetrics.menuRowHeight);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(kAccountWidgetMetrics.menuRowPadding);
    row->addWidget(content, 1);
    action->setDefaultWidget(holder);
    return action;
}

} // namespace

QList<AvatarMenuEntry> avatarMenuEntries(const std::optional<QString>& email, const QStringList& accountIds,
                                         const std::function<QString(const QString&)>& accountName,
                                         const std::optional<QString>& currentAccountId, const QString& logoutLabel)
{
    using Kind = AvatarMenuEntry::Kind;
    QList<AvatarMenuEntry> entries;
    if (email && !email->isEmpty()) {
        entries.append({Kind::email, QString(), *email});
    }
    entries.append({Kind::divider, QString(), QString()});
    // A single account leaves nothing to switch to, so its row is left out. With an e-mail and the
    // ids "a" and "b" the result is e-mail, divider, two accounts, divider, logout; with "a" alone
    // it is e-mail, divider, logout.
    if (accountIds.size() >= 2) {
        for (const QString& id : accountIds) {
            // Without a name function the id itself is the label. An unset currentAccountId equals
            // no id, so no row is marked as current.
            entries.append({Kind::account, QStringLiteral("account:") + id, accountName ? accountName(id) : id,
                            id == currentAccountId});
        }
        entries.append({Kind::divider, QString(), QString()});
    }
    entries.append({Kind::logout, QStringLiteral("logout"), logoutLabel});
    return entries;
}

AccountAvatarButton::AccountAvatarButton(AccountSwitchContext switching, std::function<QCoro::Task<>()> signOut,
                                         QWidget* parent)
    : QWidget(parent), switching_(std::move(switching)), signOut_(std::move(signOut))
{
    setObjectName(QStringLiteral("account-avatar-button"));
    // Reads the member, since the parameter has been moved from by now.
    const auto user = signedInUser(switching_.provider);
    const QString name = user ? QString::fromStdString(user->displayName).trimmed() : QString();
    // With a blank name the initial comes from the e-mail; signed out, the text is empty and
    // accountInitial gives "?".
    const QString initial = accountInitial(name.isEmpty() && user ? QString::fromStdString(user->email) : name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kAccountWidgetMetrics.buttonPadding);
    row->addWidget(new AccountAvatar(user ? QString::fromStdString(user->photoUrl) : QString(), initial, 16));
    setToolTip(texts::account(*ScreenTexts(nullptr)));
    setCursor(Qt::PointingHandCursor);
}

QList<AvatarMenuEntry> AccountAvatarButton::entries() const
{
    UserDataProvider* provider = switching_.provider;
    const auto user = signedInUser(provider);
    const ScreenTexts texts(nullptr);
    // The name function captures the provider pointer and is used during this call only, as
    // avatarMenuEntries keeps just the resulting labels.
    return avatarMenuEntries(
        user ? std::optional<QString>(QString::fromStdString(user->email)) : std::nullopt,
        provider ? provider->switchableAccountIds() : QStringList(),
        [provider](const QString& id) { return provider ? provider->accountName(id) : id; },
        currentAccountIdOf(provider), texts::logout(*texts));
}

void AccountAvatarButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the button cancels the click, as with an ordinary push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openMenu();
    }
}

void AccountAvatarButton::openMenu()
{
    // menu_ is a QPointer and becomes null once a closed menu has deleted itself, so this meets
    // only a menu that still exists. deleteLater lets that menu finish any event it is handling.
    if (menu_) {
        menu_->deleteLater();
    }
    auto* menu = new QMenu(this);
    applyMerovinMenuStyle(menu);
    menu->setObjectName(QStringLiteral("account-avatar-menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const AvatarMenuEntry& entry : entries()) {
        switch (entry.kind) {
        case AvatarMenuEntry::Kind::divider:
            menu->addSeparator();
            break;
        case AvatarMenuEntry::Kind::email: {
            QWidgetAction* action = rowAction(menu, new MerovinText(entry.label, merovinFont(MerovinFontRole::caption),
                                                                    palette::color(palette::kSecondary)));
            // The e-mail is for information: a disabled action cannot be triggered, and nothing is
            // connected to it.
            action->setEnabled(false);
            menu->addAction(action);
            break;
        }
        case AvatarMenuEntry::Kind::account: {
            auto* content = new QWidget();
            auto* line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(
                new MerovinText(entry.label,
                                merovinFont(entry.current ? MerovinFontRole::bodyBold : MerovinFontRole::bodyMedium),
                                palette::color(palette::kWhite)),
                1);
            if (entry.current) {
                line->addWidget(new MerovinIconView(MerovinIcon::filled(QStringLiteral("check")), 18,
                                                    palette::color(palette::kAccent)));
            }
            QWidgetAction* action = rowAction(menu, content);
            // Copied because entry refers into the temporary list that entries() returned, which
            // is gone by the time the row is clicked.
            const QString value = entry.value;
            connect(
                action, &QAction::triggered, this, [this, value] { choose(value); }, Qt::QueuedConnection);
            menu->addAction(action);
            break;
        }
        case AvatarMenuEntry::Kind::logout: {
            auto* content = new QWidget();
            auto* line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(kAccountWidgetMetrics.menuItemGap);
            line->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("logout")), 20,
                                                palette::color(palette::kError)));
            line->addWidget(
                new MerovinText(entry.label, merovinFont(MerovinFontRole::bodyMedium), palette::color(palette::kError)),
                1);
            QWidgetAction* action = rowAction(menu, content);
            // Queued, as the account rows: the choice may leave the page, deleting the menu with this button, so
            // it runs once the menu has finished with the click.
            connect(
                action, &QAction::triggered, this, [this] { choose(QStringLiteral("logout")); }, Qt::QueuedConnection);
            menu->addAction(action);
            break;
        }
        }
    }
    // Kept so that menu() can return it and the next opening can replace it.
    menu_ = menu;
    popupMerovinMenu(menu, this, QPoint(0, 48));
}

void AccountAvatarButton::choose(const QString& value)
{
    if (value == QLatin1String("logout")) {
        // Captures the callback and the provider rather than this, because the button may be
        // destroyed while the sign-out is still running.
        auto signingOut = [signOut = signOut_, provider = switching_.provider] {
            return signOut ? signOut() : UserDataProvider::signOut(provider);
        };
        TaskScope::application().start(std::move(signingOut));
        return;
    }
    // Unknown values are ignored, among them the empty one that the e-mail and divider entries
    // carry.
    if (!value.startsWith(QLatin1String("account:"))) {
        return;
    }
    // Skips the 8 characters of "account:", so "account:42" gives "42".
    const QString id = value.mid(8);
    // Choosing the current account does nothing. With no current account any id differs, so the
    // switch starts.
    if (id != currentAccountIdOf(switching_.provider)) {
        TaskScope::application().start([switching = switching_, id] { return openAccount(switching, id); });
    }
}

} // namespace merovin
