/*
 * Shows a template's hub: a header with back button, image and name above four navigation cards.
 * refresh() rebuilds the body when name, id or compact mode changes, then renews the back button
 * and places the cards by hand, as the grid has no layout of its own. Three cards navigate with
 * the record and pass template attached, while settings leads to the web offer. The header image
 * loads in the background and replaces a placeholder.
 */
#include "app/screens/templates/template_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/screens/templates/template_hub_card.h"
#include "app/screens/templates/template_resources.h"
#include "app/screens/templates/template_screen_metrics.h"
#include "app/screens/templates/template_web_offer.h"
#include "platform/async/scope_link.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace merovin {

namespace {

struct HubCardSpec {
    const char* icon;
    const char* section;
};

// The order must match the titles and descriptions arrays in buildBody(), which are read by the
// same index in a loop of four. The section name also forms the route and the card's object name.
constexpr HubCardSpec kCards[] = {
    {"people", "members"},
    {"tune", "settings"},
    {"insights", "analytics"},
    {"campaign", "campaigns"},
};

// The parameters are taken by value so that they live in the coroutine across the wait. The label
// may be deleted by a rebuild meanwhile, hence the guarded pointer. A failed fetch or undecodable
// bytes leave the placeholder.
QCoro::Task<> loadHeader(std::function<QCoro::Task<QByteArray>(QString)> fetch, QString url, QPointer<QLabel> target)
{
    try {
        const QByteArray bytes = co_await fetch(url);
        QImage image;
        const bool decoded = image.loadFromData(bytes);
        if (decoded && target) {
            const TemplateHubMetrics& m = kTemplateHubMetrics;
            target->setPixmap(QPixmap::fromImage(image.scaled(QSize(m.headerImageWidth, m.headerImageHeight),
                                                              Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    } catch (const std::exception&) {
    }
}

} // namespace

TemplateScreen::TemplateScreen(TemplateRecord record, firestore::Map passTemplate, TemplateScreenServices services,
                               QWidget* parent)
    : ScreenBase(parent), record_(std::move(record)), passTemplate_(std::move(passTemplate)),
      services_(std::move(services))
{
    setObjectName(QStringLiteral("template-screen"));
    ensureTemplateResources();
    refreshNow();
}

// Replaces the real window width in layout decisions; nullopt goes back to measuring the window.
void TemplateScreen::setWindowWidthForLayout(std::optional<int> width)
{
    windowWidth_ = width;
    requestRefresh();
}

void TemplateScreen::refresh()
{
    const int windowWidth = windowWidth_.value_or(window() ? window()->width() : width());
    const bool compact = windowWidth < kTemplateHubMetrics.compactBelow;
    const QString title = templateText(record_, "name").value_or(QString());
    const QString id = templateText(record_, "id").value_or(QString());
    // The width enters as compact or wide only, so resizing within one mode keeps the body and its
    // loaded image, and just moves the cards.
    const QStringList view{title, id, compact ? QStringLiteral("compact") : QStringLiteral("wide")};
    showBody(row(QStringLiteral("hub"), view, [&] { return buildBody(compact); }));
    // Both calls come after the body is built, because buildBody() sets the header and grid they
    // work on.
    refreshBack();
    placeCards();
}

void TemplateScreen::showEvent(QShowEvent* event)
{
    ScreenBase::showEvent(event);
    // The constructor already resolved the back action before the page was shown, so it is
    // resolved again now.
    refreshBack();
}

void TemplateScreen::refreshBack()
{
    if (!header_) {
        return;
    }
    const std::function<void()> back = resolveMerovinBack(this);
    // The old button goes first, otherwise repeated refreshes would line up several. With no back
    // action the header simply starts with the image.
    if (back_) {
        header_->removeWidget(back_);
        delete back_.data();
    }
    if (back) {
        auto* button = new MerovinBackButton(back);
        button->setObjectName(QStringLiteral("template-hub-back"));
        header_->insertWidget(0, button);
        back_ = button;
    }
}

QWidget* TemplateScreen::buildBody(bool compact)
{
    const TemplateHubMetrics& m = kTemplateHubMetrics;
    const ScreenTexts texts(this);
    auto* body = new QWidget();
    body->setObjectName(QStringLiteral("template-hub"));
    auto* column = new QVBoxLayout(body);
    const int padding = compact ? m.compactSpacing : m.spacing;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(padding);

    auto* header = new QHBoxLayout();
    header->setSpacing(m.headerGap);
    header_ = header;
    auto* image = new QLabel();
    image->setObjectName(QStringLiteral("template-hub-image"));
    image->setFixedSize(m.headerImageWidth, m.headerImageHeight);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(merovinIconPixmap(MerovinIcon::outlined(QStringLiteral("image")), m.headerPlaceholder,
                                       palette::color(palette::kSecondary), devicePixelRatioF()));
    headerImage_ = image;
    header->addWidget(image);
    auto* name = new MerovinText(templateText(record_, "name").value_or(QString()),
                                 merovinFont(MerovinFontRole::heading), palette::color(palette::kWhite));
    name->setObjectName(QStringLiteral("template-hub-title"));
    header->addWidget(name, 1);
    column->addLayout(header);

    auto* grid = new QWidget();
    grid->setObjectName(QStringLiteral("template-hub-grid"));
    grid->installEventFilter(this);
    grid_ = grid;
    // The pointers belong to the previous body; keeping them would give old cards a place in the
    // new grid.
    cards_.clear();
    const QString id = templateText(record_, "id").value_or(QString());
    const QString titles[] = {texts::members(*texts), texts::templateHubSettingsTitle(*texts), texts::analytics(*texts),
                              texts::campaigns(*texts)};
    const QString descriptions[] = {
        texts::templateHubMembersDescription(*texts), texts::templateHubSettingsDescription(*texts),
        texts::templateHubAnalyticsDescription(*texts), texts::templateHubCampaignsDescription(*texts)};
    for (int i = 0; i < 4; ++i) {
        const QString location =
            QStringLiteral("/templates/") + id + QStringLiteral("/") + QLatin1String(kCards[i].section);
        const bool settings = QLatin1String(kCards[i].section) == QLatin1String("settings");
        auto* card = new TemplateHubCard(
            MerovinIcon::outlined(QLatin1String(kCards[i].icon)), titles[i], descriptions[i], compact,
            [this, location, settings, id] {
                if (settings) {
                    // A template's look and behaviour are edited on the web platform.
                    scope_.start(
                        [this, id] { return offerTemplateOnWeb(this, services_.launcher, services_.webHost, id); });
                } else if (services_.navigateWith) {
                    QVariantMap extra;
                    extra.insert(QStringLiteral("template"), QVariant::fromValue(record_));
                    extra.insert(QStringLiteral("passTemplate"), QVariant::fromValue(passTemplate_));
                    services_.navigateWith(location, extra);
                }
            },
            grid);
        card->setObjectName(QStringLiteral("template-hub-") + QLatin1String(kCards[i].section));
        cards_.append(card);
    }
    column->addWidget(grid);
    column->addStretch(1);
    // Started once headerImage_ points at the new label, which is the one the load will fill.
    const QString url = templatePreviewUrl(passTemplate_);
    if (!url.isEmpty()) {
        loadHeaderImage(url);
    }
    return body;
}

void TemplateScreen::placeCards()
{
    // Nothing can be placed before the first body exists.
    if (!grid_) {
        return;
    }
    const int windowWidth = windowWidth_.value_or(window() ? window()->width() : width());
    layout_ = templateHubLayout(windowWidth, grid_->width());
    const int columns = std::max(1, layout_.columns);
    const int spacing = layout_.spacing;
    // The gaps are taken off before dividing: a grid 1000 wide with 4 columns and spacing 20 gives
    // (1000 - 60) / 4 = 235, and at ratio 1.2 a height of 195 after truncation. The lower bounds
    // guard against a grid that has no width yet.
    const int cardWidth = std::max(1, (grid_->width() - spacing * (columns - 1)) / columns);
    const int cardHeight = static_cast<int>(cardWidth / layout_.aspectRatio);
    int index = 0;
    for (const QPointer<QWidget>& card : cards_) {
        if (!card) {
            // A deleted card does not advance the index, so the remaining ones close the gap.
            continue;
        }
        const int rowIndex = index / columns;
        const int columnIndex = index % columns;
        card->setGeometry(columnIndex * (cardWidth + spacing), rowIndex * (cardHeight + spacing), cardWidth,
                          cardHeight);
        ++index;
    }
    // Rounds up: 4 cards in 3 columns give (4 + 2) / 3 = 2 rows.
    const int rows = (index + columns - 1) / columns;
    // Without a layout the grid cannot report its height, so it is set here. This may resize the
    // grid and bring control back through eventFilter(), but it settles, since card sizes depend
    // on widths alone.
    grid_->setMinimumHeight(rows * cardHeight + std::max(0, rows - 1) * spacing);
}

void TemplateScreen::resizeEvent(QResizeEvent* event)
{
    ScreenBase::resizeEvent(event);
    // A new width can cross the compact threshold, which needs a full refresh and not just new
    // card positions.
    requestRefresh();
}

bool TemplateScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The grid can get its width after refresh() has placed the cards, so its own resize places
    // them again. The event is still passed on.
    if (watched == grid_ && event->type() == QEvent::Resize) {
        placeCards();
    }
    return ScreenBase::eventFilter(watched, event);
}

void TemplateScreen::loadHeaderImage(const QString& url)
{
    if (!services_.fetchImage) {
        return;
    }
    QPointer<QLabel> target(headerImage_);
    // The fetch function is copied into the task, so the load does not read the screen's members
    // later.
    scope_.start([fetch = services_.fetchImage, url, target] { return loadHeader(fetch, url, target); });
}

} // namespace merovin
