/*
 * Shows one row for the system language and one for each picker locale, and marks the one in
 * force. A click only tells the LocalizationProvider; its change signal then leads to refresh,
 * which sets all texts and check marks again, so the rows keep no selection of their own. The rows
 * are built once in the constructor. Their alignment follows the layout direction and is renewed
 * when that changes, and showing the screen scrolls to the chosen row.
 */
#include "app/screens/mobile/language_settings_screen.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/design/theme/merovin_page_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_page.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/screens/mobile/language_settings_metrics.h"

namespace merovin {

namespace {

// Gives the colour as "#rrggbb" for the style sheets below; HexRgb leaves out the alpha part.
QString hex(QRgb rgb)
{
    return palette::color(rgb).name(QColor::HexRgb);
}

} // namespace

LanguageSettingsScreen::LanguageSettingsScreen(LocalizationProvider* provider, QWidget* parent)
    : QWidget(parent), provider_(provider)
{
    setObjectName(QStringLiteral("language-settings-screen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* appBar = new QWidget(this);
    appBar->setFixedHeight(kLanguageSettingsMetrics.appBarHeight);
    barRow_ = new QHBoxLayout(appBar);
    barRow_->setContentsMargins(kLanguageSettingsMetrics.barPadding);
    barRow_->setSpacing(kPageMetrics.backTitleGap);
    // The action is looked up at the click, so one set later through setBackAction works without a
    // new button.
    back_ = new MerovinBackButton(
        [this] {
            if (onBack_)
                onBack_();
        },
        appBar);
    // Stays hidden until setBackAction brings an action.
    back_->hide();
    title_ = new QLabel(appBar);
    title_->setObjectName(QStringLiteral("language-settings-title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setStyleSheet(QStringLiteral("color: white; font-size: 24px; font-weight: bold;"));
    barRow_->addWidget(back_);
    barRow_->addWidget(title_, 1);
    column->addWidget(appBar);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll_);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(kLanguageSettingsMetrics.contentPadding);
    auto* group = new QFrame(content);
    group->setObjectName(QStringLiteral("language-settings-group"));
    // The selector names the object because QLabel is a QFrame too: a plain QFrame rule would also
    // draw the border around the labels inside the rows.
    group->setStyleSheet(QStringLiteral("QFrame#language-settings-group { background: %1; border: 1px solid %2; "
                                        "border-radius: 12px; }")
                             .arg(hex(palette::kSurface), hex(palette::kLine)));
    auto* rows = new QVBoxLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    systemRow_ = makeRow(group, QStringLiteral("language-row-system"));
    rows->addWidget(systemRow_.button);
    // The click goes straight to the provider; the check mark moves only when its change signal
    // arrives.
    connect(systemRow_.button, &QPushButton::clicked, provider_, &LocalizationProvider::useSystemLocale);
    for (const AppLocale& locale : LocalizationProvider::pickerLocales()) {
        Row row = makeRow(group, QStringLiteral("language-row-") + locale.tag());
        row.locale = locale;
        rows->addWidget(row.button);
        // Captures a copy of the locale, as the loop variable is gone by the time of a click.
        connect(row.button, &QPushButton::clicked, provider_, [this, locale] { provider_->setLocale(locale); });
        languageRows_.push_back(row);
    }
    contentColumn->addWidget(group);
    contentColumn->addStretch(1);
    scroll_->setWidget(content);
    column->addWidget(scroll_, 1);

    connect(provider_, &LocalizationProvider::changed, this, &LanguageSettingsScreen::refresh);
    // Fills in the texts, which makeRow leaves empty.
    refresh();
    alignRows();
}

// Switching between a left-to-right and a right-to-left language turns the layout direction, and
// the labels hold an absolute alignment that Qt does not mirror for them.
void LanguageSettingsScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        alignRows();
    QWidget::changeEvent(event);
}

void LanguageSettingsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once the list has its geometry.
    QTimer::singleShot(0, this, &LanguageSettingsScreen::revealChoice);
}

// An empty function takes the back button away again. The bar's start inset changes with it, so
// both must be set in the same call.
void LanguageSettingsScreen::setBackAction(std::function<void()> onBack)
{
    onBack_ = std::move(onBack);
    back_->setVisible(static_cast<bool>(onBack_));
    // The start inset of every page's bar: narrower before a back button.
    QMargins padding = kLanguageSettingsMetrics.barPadding;
    padding.setLeft(onBack_ ? kPageMetrics.backTitleInset : kPageMetrics.titleInset);
    barRow_->setContentsMargins(padding);
}

// Builds the widgets of a row without text or selection; showRow supplies these. The widgets
// belong to their Qt parents, and Row only points to them.
LanguageSettingsScreen::Row LanguageSettingsScreen::makeRow(QWidget* group, const QString& objectName)
{
    Row row{};
    row.button = new QPushButton(group);
    row.button->setObjectName(objectName);
    row.button->setFlat(true);
    row.button->setCursor(Qt::PointingHandCursor);
    row.button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"
                                             "QPushButton:pressed { background: rgba(255, 255, 255, 20); }"));
    auto* line = new QHBoxLayout(row.button);
    line->setContentsMargins(kLanguageSettingsMetrics.rowPadding);
    row.label = new QLabel(row.button);
    row.label->setObjectName(QStringLiteral("language-row-label"));
    row.label->setTextFormat(Qt::PlainText);
    // Without this the label would receive the press, and a click on the name would miss the
    // button beneath it. The check mark needs the same.
    row.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row.check = new QLabel(row.button);
    row.check->setObjectName(QStringLiteral("language-row-check"));
    row.check->setTextFormat(Qt::PlainText);
    row.check->setAttribute(Qt::WA_TransparentForMouseEvents);
    row.check->setFixedSize(kLanguageSettingsMetrics.check, kLanguageSettingsMetrics.check);
    row.check->setAlignment(Qt::AlignCenter);
    row.check->setText(QString(QChar(0x2713)));
    // The radius of 12 is half the 24-pixel side, which makes the background a circle; change the
    // two together.
    row.check->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; font-weight: bold;")
                                 .arg(hex(palette::kAccent), hex(palette::kPage)));
    line->addWidget(row.label, 1);
    line->addWidget(row.check);
    // 12 pixels of padding above and below the 24-pixel check mark give exactly this minimum of
    // 48.
    row.button->setMinimumHeight(kLanguageSettingsMetrics.rowHeight);
    return row;
}

// Applies text and selection to one row; refresh calls it for every row, so the former choice
// loses its mark in the same pass.
void LanguageSettingsScreen::showRow(const Row& row, const QString& text, bool selected)
{
    row.label->setText(text);
    row.label->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: %1;")
                                 .arg(selected ? QStringLiteral("bold") : QStringLiteral("500")));
    row.check->setVisible(selected);
    // The button has no text of its own, only child labels, so a screen reader needs the name set
    // here.
    row.button->setAccessibleName(text);
}

void LanguageSettingsScreen::alignRows()
{
    // AlignAbsolute stops Qt from mirroring left and right by itself. The side is therefore chosen
    // here from the screen's direction, and an Arabic name in an English interface still starts at
    // the left.
    const Qt::Alignment start =
        Qt::AlignAbsolute | Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    systemRow_.label->setAlignment(start);
    for (const Row& row : languageRows_)
        row.label->setAlignment(start);
}

void LanguageSettingsScreen::revealChoice()
{
    // The system row is the starting point and stays chosen if no listed locale equals the
    // provider's.
    const QPushButton* chosen = systemRow_.button;
    if (!provider_->followsSystem()) {
        for (const Row& row : languageRows_) {
            if (provider_->locale() == row.locale)
                chosen = row.button;
        }
    }
    // Both positions are in the coordinates of the scrolled content. A row at 480 with height 48
    // has its middle at 504; in a view 400 high the bar goes to 304. The scroll bar limits values
    // outside its range, so rows near the ends are not centred.
    const int rowMiddle = chosen->mapTo(scroll_->widget(), QPoint(0, 0)).y() + chosen->height() / 2;
    scroll_->verticalScrollBar()->setValue(rowMiddle - scroll_->viewport()->height() / 2);
}

void LanguageSettingsScreen::refresh()
{
    const AppLocalizations* scoped = AppLocalizations::of(this);
    // Holds the texts looked up here when no localizations are in scope for this widget; it must
    // live to the end of the method because `scoped` points into it.
    std::unique_ptr<AppLocalizations> own;
    if (!scoped) {
        own = lookupAppLocalizations(provider_->locale());
        scoped = own.get();
    }
    const AppLocalizations& l10n = *scoped;
    title_->setText(l10n.language());

    const bool system = provider_->followsSystem();
    QString systemText = l10n.systemLanguage();
    // While the system is followed, the row also names the language this leads to, in the form
    // "System (English)".
    if (system)
        systemText += QStringLiteral(" (") + LocalizationProvider::getLanguageName(provider_->locale()) + u')';
    showRow(systemRow_, systemText, system);
    for (const Row& row : languageRows_) {
        // The test for the system choice comes first: a followed system language may equal a
        // listed locale, and without the test two rows would be marked.
        showRow(row, LocalizationProvider::getLanguageName(row.locale), !system && provider_->locale() == row.locale);
    }
}

} // namespace merovin
