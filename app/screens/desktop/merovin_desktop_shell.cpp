/*
 * Builds the desktop window's frame: a strip on top, a sidebar beside the page area, and a plainer
 * frame with just the strip over a body. The shell's widgets are built from the data struct it
 * holds, and clicks leave through that struct's callbacks, so the owner decides what navigation
 * does and hands new values back through showSidebar or showContent. Those two replace parts of
 * the frame in place, while the strip is built once. Back requests from the keyboard and the mouse
 * meet in one method, which asks the registry before the owner.
 */
#include "app/screens/desktop/merovin_desktop_shell.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_side_nav.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/l10n/localization_scope.h"
#include "app/screens/desktop/desktop_back_registry.h"
#include "app/screens/desktop/desktop_shell_metrics.h"
#include "app/screens/desktop/window_strip.h"
#include "app/widgets/account/account_avatar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Takes the locale of the scope around the widget, or the app-wide one when there is no scope.
std::unique_ptr<AppLocalizations> textsFor(const QWidget* widget)
{
    if (LocalizationScope* scope = LocalizationScope::of(widget)) {
        return lookupAppLocalizations(scope->provider()->locale());
    }
    return lookupAppLocalizations(AppL10n::locale());
}

// Fixes the thickness in one direction only; the surrounding layout stretches the line in the
// other.
QWidget* line(QWidget* parent, bool vertical)
{
    auto* rule = new QWidget(parent);
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, QColor(palette::kLine));
    rule->setPalette(colours);
    if (vertical) {
        rule->setFixedWidth(shell::kRule);
    } else {
        rule->setFixedHeight(shell::kRule);
    }
    return rule;
}

// Builds the strip's left part at a fixed width, so that it lines up with the sidebar below.
// Collapsed, the 16 px inset and the 40 px toggle leave 16 of 72 px, which centres the toggle.
// Expanded, 248 - 16 - 40 - 8 leaves 184 px for the logo, and that whole remainder also drags the
// window.
QWidget* stripWithLogo(QWidget* parent, int leftWidth, QWidget* leading, bool withLogo)
{
    auto* left = new QWidget(parent);
    left->setFixedWidth(leftWidth);
    auto* row = new QHBoxLayout(left);
    row->setContentsMargins(shell::kStripInset, 0, 0, 0);
    row->setSpacing(0);
    if (leading != nullptr) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    if (withLogo) {
        if (leading != nullptr) {
            row->addSpacing(8);
        }
        auto* drag = new WindowDragArea(left);
        auto* dragRow = new QHBoxLayout(drag);
        dragRow->setContentsMargins(0, 0, 0, 0);
        dragRow->addWidget(new MerovinInlineLogo(drag), 0, Qt::AlignLeft | Qt::AlignVCenter);
        dragRow->addStretch(1);
        row->addWidget(drag, 1);
    } else {
        row->addStretch(1);
    }
    return left;
}

} // namespace

MerovinDesktopShell::MerovinDesktopShell(MerovinDesktopShellData data, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), registry_(new DesktopBackRegistry(this))
{
    ensureShellResources();
    setObjectName(QStringLiteral("merovin-desktop-shell"));
    // Its paint fills all of it: nothing beneath is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The sidebar, the strip and every page take the kit's desktop form and its dark theme.
    MerovinDesktopScope::setMarked(this, true);
    applyMerovinTheme(this, merovinKitTheme());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildStrip());

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row_ = row;
    sidebar_ = buildSidebar();
    row->addWidget(sidebar_);
    row->addWidget(line(this, true));
    auto* pageArea = new QWidget(this);
    pageArea->setObjectName(QStringLiteral("desktop-page-area"));
    registry_->attach(pageArea);
    pageLayout_ = new QVBoxLayout(pageArea);
    pageLayout_->setContentsMargins(QMargins());
    // Without content the page area stays empty until showContent fills it.
    if (data_.content != nullptr) {
        pageLayout_->addWidget(data_.content);
    }
    row->addWidget(pageArea, 1);
    column->addLayout(row, 1);

    // Shortcuts work without a focused control: a focus holder takes the focus when the frame shows.
    setFocusPolicy(Qt::StrongFocus);
    auto* backShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    // This context fires while the focus is on the shell or a widget inside it, which is why the
    // shell accepts focus and showEvent claims it.
    backShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    backShortcut->setAutoRepeat(true);
    connect(backShortcut, &QShortcut::activated, this, &MerovinDesktopShell::back);
    // Qt swaps Ctrl and Meta on macOS, so registering both makes either physical key work with the
    // comma.
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::CTRL, Qt::Key_Comma), QKeyCombination(Qt::META, Qt::Key_Comma)}) {
        auto* settings = new QShortcut(QKeySequence(keys), this);
        settings->setContext(Qt::WidgetWithChildrenShortcut);
        connect(settings, &QShortcut::activated, this, [this] {
            if (data_.navigate) {
                data_.navigate(QStringLiteral("/settings"));
            }
        });
    }
    // A press goes to the child under the pointer and may end there, so the filter sits on the
    // application to see it first. Qt drops the filter when the shell is destroyed.
    qApp->installEventFilter(this);
}

void MerovinDesktopShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A control inside the shell that already has the focus keeps it.
    if (QApplication::focusWidget() == nullptr || !isAncestorOf(QApplication::focusWidget())) {
        setFocus(Qt::OtherFocusReason);
    }
}

bool MerovinDesktopShell::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        auto* target = qobject_cast<QWidget*>(watched);
        // The application also delivers presses to objects that are not widgets, for which the
        // cast gives null. isAncestorOf holds within one window, so a press in a separate dialog
        // is left alone.
        if ((press->buttons() & Qt::BackButton) && target != nullptr && (target == this || isAncestorOf(target))) {
            back();
            // Ending the delivery here keeps the press from the widget and from its parents, where
            // it could count as a second back request.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An index outside the list counts as no selection: with 5 destinations, 5 and -1 both give an
// empty route.
QString MerovinDesktopShell::selectedRoute() const
{
    if (!data_.selectedDestination || *data_.selectedDestination < 0 ||
        *data_.selectedDestination >= static_cast<int>(data_.destinations.size())) {
        return {};
    }
    return data_.destinations[static_cast<size_t>(*data_.selectedDestination)].route;
}

void MerovinDesktopShell::back()
{
    // A nested navigator that handles the request ends it; the owner's back runs just when none
    // did.
    if (registry_->handle()) {
        return;
    }
    if (data_.back) {
        data_.back();
    }
}

// Rebuilds as little as it can. Moving the selection between two ordinary destinations leaves the
// footer equal, so the tiles alone are swapped. Selecting the settings, or a new account name,
// changes the footer, so the whole sidebar is built again and the reader status is requested anew.
void MerovinDesktopShell::showSidebar(std::vector<DesktopNavDestination> destinations, std::optional<int> selected,
                                      DesktopSidebarAccount account)
{
    // footer() reads data_, so the old state must be captured before the assignments below.
    const Footer before = footer();
    data_.destinations = std::move(destinations);
    data_.selectedDestination = selected;
    data_.account = std::move(account);
    // A notice that asks for it may come from within the old tiles or sidebar: they leave the frame now and go on
    // the next turn of the event loop.
    if (tilesArea_ != nullptr && footer() == before) {
        // setWidget deletes the widget it replaces at once, so the old tiles are taken out first
        // to outlive this call.
        QWidget* oldTiles = tilesArea_->takeWidget();
        tilesArea_->setWidget(buildTiles(tilesArea_));
        oldTiles->setParent(nullptr);
        oldTiles->deleteLater();
        return;
    }
    QWidget* old = sidebar_;
    sidebar_ = buildSidebar();
    // replaceWidget hands back the old layout item, which the caller owns; deleting it leaves the
    // old sidebar itself alive.
    delete row_->replaceWidget(old, sidebar_);
    // A child created under a visible parent starts hidden.
    sidebar_->show();
    old->setParent(nullptr);
    old->deleteLater();
}

// The content must be neither null nor the widget already shown, because the old one is deleted
// here at once and not on a later turn of the event loop.
void MerovinDesktopShell::showContent(QWidget* content)
{
    QWidget* old = data_.content;
    data_.content = content;
    if (old != nullptr) {
        delete pageLayout_->replaceWidget(old, content);
        delete old;
    } else {
        pageLayout_->addWidget(content);
    }
    content->show();
}

void MerovinDesktopShell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(palette::kPage));
}

QWidget* MerovinDesktopShell::buildStrip()
{
    auto texts = textsFor(this);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("desktop-window-strip"));
    strip->setFixedHeight(shell::kStripHeight);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The icon, the label and the width follow the flag as it was at construction; no method here
    // changes it afterwards.
    const bool collapsed = data_.collapsed;
    auto* toggle = new MerovinIconButton(MerovinIcon::filled(collapsed ? "menu" : "menu_open"),
                                         collapsed ? texts->expandMenu() : texts->collapseMenu(), data_.toggle);
    toggle->setObjectName(QStringLiteral("desktop-sidebar-toggle"));
    toggle->setAccessibleName(collapsed ? texts->expandMenu() : texts->collapseMenu());
    toggle->setFixedSize(shell::kToggleSize, shell::kToggleSize);
    row->addWidget(stripWithLogo(strip, shell::sidebarWidth(collapsed), toggle, !collapsed));
    row->addWidget(new WindowDragArea(strip), 1);
    row->addWidget(new WindowButtons(strip));
    return strip;
}

// Stacks the scrolling tiles over a footer that stays put. It reads data_ alone, so data_ must be
// up to date before the call.
QWidget* MerovinDesktopShell::buildSidebar()
{
    const bool collapsed = data_.collapsed;
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("desktop-sidebar"));
    sidebar->setFixedWidth(shell::sidebarWidth(collapsed));
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(shell::kSidebarTop);

    auto* scroll = new QScrollArea(sidebar);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list follows the viewport's width and scrolls once its tiles need more height.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(buildTiles(scroll));
    // Each build points this at the new scroll area, so that a later showSidebar swaps tiles in
    // the sidebar on display.
    tilesArea_ = scroll;
    column->addWidget(scroll, 1);

    column->addWidget(line(sidebar, false));
    column->addSpacing(shell::kSidebarFooterGap);
    if (data_.readerStatus) {
        // The callback may return null, which leaves the row out.
        if (QWidget* status = data_.readerStatus(collapsed)) {
            status->setParent(sidebar);
            column->addWidget(status);
        }
    }

    const Footer shown = footer();
    MerovinSideNavAccountData account;
    account.avatar =
        new AccountAvatar(shown.account.photoUrl.value_or(QString()), shown.account.initial, shell::kAvatar / 2);
    account.name = shown.account.name;
    account.subtitle = shown.account.subtitle;
    account.selected = shown.selected;
    // The tap handler holds a copy of the callback and not the shell, so it does not depend on
    // data_ staying unchanged.
    auto navigate = data_.navigate;
    account.onTap = [navigate] {
        if (navigate) {
            navigate(QStringLiteral("/settings"));
        }
    };
    account.collapsed = collapsed;
    account.trailingIcon = MerovinIcon::outlined("settings");
    account.trailingLabel = shown.settingsLabel;
    auto* accountTile = new MerovinSideNavAccountTile(account, sidebar);
    accountTile->setObjectName(QStringLiteral("side-nav-settings"));
    auto* accountRow = new QHBoxLayout();
    // The margins leave 72 - 2 * 8 = 56 px for a collapsed tile and 248 - 2 * 12 = 224 px for an
    // expanded one.
    const int side = collapsed ? shell::kNavSideCollapsed : shell::kNavSide;
    accountRow->setContentsMargins(side, 0, side, 0);
    accountRow->addWidget(accountTile);
    column->addLayout(accountRow);
    column->addSpacing(shell::kSidebarBottom);
    return sidebar;
}

// Finds the first destination that the account tile stands for. footer() and buildTiles() both use
// it, so that destination lights up the account tile and gets no tile in the list.
std::optional<int> MerovinDesktopShell::settingsIndex() const
{
    for (size_t i = 0; i < data_.destinations.size(); ++i) {
        const auto& destination = data_.destinations[i];
        if (destination.group == DesktopNavGroup::footer || destination.route == QLatin1String("/settings")) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

MerovinDesktopShell::Footer MerovinDesktopShell::footer() const
{
    const std::optional<int> settings = settingsIndex();
    // The test for `settings` matters: two empty optionals compare equal, so without it the
    // account tile would look selected when nothing is.
    return {data_.account, settings && data_.selectedDestination == settings,
            settings ? data_.destinations[static_cast<size_t>(*settings)].label : textsFor(this)->settings()};
}

QWidget* MerovinDesktopShell::buildTiles(QWidget* parent) const
{
    const bool collapsed = data_.collapsed;
    const std::optional<int> settings = settingsIndex();
    auto* list = new QWidget(parent);
    list->setAutoFillBackground(false);
    auto* tiles = new QVBoxLayout(list);
    const int side = collapsed ? shell::kNavSideCollapsed : shell::kNavSide;
    tiles->setContentsMargins(side, 0, side, 0);
    tiles->setSpacing(shell::kNavTileGap);
    for (size_t i = 0; i < data_.destinations.size(); ++i) {
        const auto& destination = data_.destinations[i];
        // An empty `settings` equals no index, so nothing is skipped on its account.
        if (static_cast<int>(i) == settings || destination.group == DesktopNavGroup::footer) {
            continue;
        }
        const QString route = destination.route;
        auto navigate = data_.navigate;
        // The selection counts positions in the full list, not among the tiles shown: with home,
        // settings, doors and selection 2, doors is highlighted though it is the second tile.
        auto* tile = new MerovinSideNavTile(
            destination.icon, destination.label, data_.selectedDestination == static_cast<int>(i),
            [navigate, route] {
                if (navigate) {
                    navigate(route);
                }
            },
            collapsed, list);
        tile->setObjectName(QStringLiteral("side-nav-") + route);
        tiles->addWidget(tile);
    }
    // Takes up the spare height, so that a short list stays at the top.
    tiles->addStretch(1);
    return list;
}

// Has no toggle, so the logo takes the left part at the expanded sidebar's width.
MerovinDesktopFrame::MerovinDesktopFrame(QWidget* body, DesktopWindowChrome, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // its paint fills all of it
    MerovinDesktopScope::setMarked(this, true);
    ensureShellResources();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("desktop-window-strip"));
    strip->setFixedHeight(shell::kStripHeight);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(stripWithLogo(strip, shell::kSidebarExpanded, nullptr, true));
    row->addWidget(new WindowDragArea(strip), 1);
    row->addWidget(new WindowButtons(strip));
    column->addWidget(strip);
    // Needs the column layout and the strip in place, as the body is appended below them.
    setBody(body);
}

void MerovinDesktopFrame::setBody(QWidget* body)
{
    if (body != nullptr) {
        // The cast relies on the constructor's QVBoxLayout. The body is added and replaces
        // nothing, so a second one would share the height with the first.
        static_cast<QVBoxLayout*>(layout())->addWidget(body, 1);
    }
}

void MerovinDesktopFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(palette::kPage));
}

} // namespace merovin
