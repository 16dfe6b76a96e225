/*
 * Draws a wallet-pass preview by laying the face out afresh from the current inputs on each paint
 * and size query, then painting it with images from a cache. An image the cache lacks is requested
 * from within the paint: bytes are decoded at once, while an address is fetched in a task that
 * stores the result, repaints and emits updated(). Failures are remembered by source key until the
 * next setInputs(), so a repaint does not start the same load again. Fallback addresses come from
 * the inputs or, with default art, from storage lookups started in the constructor.
 */
#include "app/widgets/pass_preview/pass_depiction.h"

#include "app/design/theme/pass_preview_metrics.h"
#include "app/l10n/app_localizations.h"
#include "app/widgets/pass_preview/pass_image_cache.h"
#include "app/widgets/pass_preview/pass_image_source.h"
#include "platform/async/with_timeout.h"
#include "platform/image/image_decode.h"

#include <QPainter>
#include <cmath>

namespace merovin {

namespace {

// Applies to ordinary pictures only; stamp bytes go through separateStampBytes() without this
// bound.
constexpr QSize kImageBound(1600, 1600);

} // namespace

// The address members are copied from inputs_, not from the parameter, which has already been
// moved from; this relies on inputs_ being declared before them.
PassDepiction::PassDepiction(PassDepictionInputs inputs, PassDepictionSources sources, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), sources_(std::move(sources)), heroUrl_(inputs_.heroUrl),
      logoUrl_(inputs_.logoUrl), artworkUrl_(inputs_.artworkUrl), iconUrl_(inputs_.iconUrl)
{
    setObjectName(QStringLiteral("pass-depiction"));
    // Keeps the widget left to right whatever the application's direction, since the scene's
    // coordinates are worked out from the left edge.
    setLayoutDirection(Qt::LeftToRight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (inputs_.useDefaultArt) {
        resolveDefaultArt();
    }
}

void PassDepiction::setInputs(PassDepictionInputs inputs)
{
    inputs_ = std::move(inputs);
    // With default art on, the addresses found by the lookup stay in use; copying those of the
    // inputs would overwrite them on every change.
    if (!inputs_.useDefaultArt) {
        heroUrl_ = inputs_.heroUrl;
        logoUrl_ = inputs_.logoUrl;
        artworkUrl_ = inputs_.artworkUrl;
        iconUrl_ = inputs_.iconUrl;
    }
    // A new build asks again for what failed before.
    failed_.clear();
    // A new draft can change the height, for example by showing the barcode, so the parent layout
    // has to ask heightForWidth() again.
    updateGeometry();
    update();
}

PassImageCache& PassDepiction::cache() const
{
    return sources_.cache ? *sources_.cache : PassImageCache::shared();
}

// The lower bound of 1 gives a widget narrower than its shadow margins a positive width to lay
// out.
double PassDepiction::cardWidth() const
{
    const QMarginsF margins = shadowMargins();
    return std::min(kPassPreviewMetrics.maxWidth, std::max(1.0, width() - margins.left() - margins.right()));
}

// Both conditions are needed, as layoutPassFace() ignores `poster` on the Google face. The bottom
// margin is larger by the offset of the shadow.
QMarginsF PassDepiction::shadowMargins() const
{
    const PassPreviewMetrics& m = kPassPreviewMetrics;
    if (inputs_.face == PassFace::apple && inputs_.poster) {
        return QMarginsF(m.shadowBlur, m.shadowBlur, m.shadowBlur, m.shadowBlur + m.shadowOffset);
    }
    return {};
}

PassFaceInput PassDepiction::faceInput(double width) const
{
    const TemplateDraft& draft = inputs_.draft;
    PassFaceInput input;
    input.draft = draft;
    input.face = inputs_.face;
    input.poster = inputs_.poster;
    input.showBarcode = inputs_.showBarcode;
    input.barcodeScale = inputs_.barcodeScale;
    input.width = width;
    input.banner = resolveWizardImage(draft.hero, inputs_.heroBytes, heroUrl_);
    input.stamp = resolveWizardImage(draft.stamp, inputs_.stampBytes, std::nullopt);
    // Without artwork of its own the draft's hero picture and bytes stand in, still paired with
    // the artwork address rather than the hero one.
    input.artwork = draft.artwork ? resolveWizardImage(draft.artwork, inputs_.artworkBytes, artworkUrl_)
                                  : resolveWizardImage(draft.hero, inputs_.heroBytes, artworkUrl_);
    input.logo = resolveWizardImage(draft.logo, inputs_.logoBytes, logoUrl_);
    input.icon = resolveWizardImage(draft.icon, std::nullopt, iconUrl_);
    input.holderName = sources_.holderName;
    input.localeName = sources_.localeName;
    std::unique_ptr<AppLocalizations> texts;
    try {
        // Only the part before the first underscore picks the texts, so "de_AT" looks up "de"; an
        // unsupported language falls back to English. The layout still receives the full locale
        // name.
        texts = lookupAppLocalizations(AppLocale(sources_.localeName.section(u'_', 0, 0)));
    } catch (const UnsupportedLocaleError&) {
        texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    }
    input.businessFallback = texts->wizardIntroPassBusinessName();
    input.bannerLabel = texts->wizardBannerLabel();
    return input;
}

PassScene PassDepiction::scene(double width) const
{
    return layoutPassFace(faceInput(width > 0 ? width : cardWidth()));
}

// Repeats the clamp of cardWidth() for a proposed width, so the two must change together. Rounding
// up keeps the last fraction of the card from being cut off.
int PassDepiction::heightForWidth(int width) const
{
    const QMarginsF margins = shadowMargins();
    const double card = std::min(kPassPreviewMetrics.maxWidth, std::max(1.0, width - margins.left() - margins.right()));
    return int(std::ceil(scene(card).size.height() + margins.top() + margins.bottom()));
}

QSize PassDepiction::sizeHint() const
{
    const QMarginsF margins = shadowMargins();
    const int width = int(kPassPreviewMetrics.maxWidth + margins.left() + margins.right());
    return {width, heightForWidth(width)};
}

// The callbacks hold a bare `this`, so the result must not outlive the widget; paintFace() uses it
// within a single call.
PassImageLookup PassDepiction::lookup()
{
    return {[this](const PassImageSource& source) { return imageState(source); },
            [this](const PassImageSource& source, const StampStyle& style, bool filled) {
                return stampArt(source, style, filled);
            }};
}

PassImageState PassDepiction::imageState(const PassImageSource& source)
{
    const QString key = source.key();
    if (std::optional<QImage> image = cache().images().get(key)) {
        return {PassImageState::Kind::ready, *image};
    }
    if (failed_.contains(key)) {
        return {PassImageState::Kind::failed, {}};
    }
    request(source, false);
    // request() finishes byte sources before it returns, so both outcomes are checked again here.
    // An address still being fetched falls through to the default state.
    if (failed_.contains(key)) {
        return {PassImageState::Kind::failed, {}};
    }
    if (std::optional<QImage> image = cache().images().get(key)) {
        return {PassImageState::Kind::ready, *image};
    }
    return {};
}

// The stored separation depends on the source alone. Style and fill enter only in the final call,
// so changing a stamp colour needs no new load.
std::optional<QImage> PassDepiction::stampArt(const PassImageSource& source, const StampStyle& style, bool filled)
{
    const QString key = source.key();
    if (!cache().separations().contains(key) && !failed_.contains(key)) {
        request(source, true);
    }
    return cache().stampArt(key, style, filled);
}

void PassDepiction::request(const PassImageSource& source, bool stamp)
{
    const QString key = source.key();
    // One source may be wanted both as a picture and as a stamp, and the results go to different
    // caches, so the suffix keeps the two loads apart.
    const QString pendingKey = key + (stamp ? QStringLiteral("#stamp") : QString());
    if (pending_.contains(pendingKey)) {
        return;
    }
    // Captures the key by value because it is copied into the completion below, which runs after
    // the source reference may have gone.
    const auto store = [this, key, stamp](const std::optional<QByteArray>& bytes) {
        bool ok = false;
        if (bytes) {
            if (stamp) {
                if (std::optional<StampSeparation> separation = separateStampBytes(*bytes)) {
                    cache().separations().put(key, std::make_shared<const StampSeparation>(std::move(*separation)));
                    ok = true;
                }
            } else if (std::optional<QImage> image = decodeImageToFit(*bytes, kImageBound)) {
                cache().images().put(key, *image);
                ok = true;
            }
        }
        // Missing bytes and bytes that do not decode end up here alike.
        if (!ok) {
            failed_.insert(key, true);
        }
    };
    if (source.isBytes()) {
        store(source.bytes);
        return;
    }
    if (!sources_.fetch) {
        failed_.insert(key, true);
        return;
    }
    // While this entry stands, repaints that ask for the same source return early instead of
    // fetching it again.
    pending_.insert(pendingKey, true);
    // The coroutine works on its own copies of the fetcher, address and limit; the widget is
    // touched only in the completion.
    scope_.start(
        [fetch = sources_.fetch, url = source.url,
         limit = sources_.fetchLimitMs]() -> QCoro::Task<std::optional<QByteArray>> {
            try {
                QByteArray bytes = co_await withTimeout(fetch(url), limit);
                co_return bytes;
            } catch (const std::exception&) {
                // An exception becomes an empty result, which store() then records as a failure.
                co_return std::nullopt;
            }
        },
        [this, pendingKey, store](const std::optional<QByteArray>& bytes) {
            pending_.remove(pendingKey);
            store(bytes);
            update();
            emit updated();
        });
}

void PassDepiction::resolveDefaultArt()
{
    if (!sources_.downloadUrl) {
        return;
    }
    // The order is fixed: the completion reads the results by position as hero, logo, artwork and
    // icon.
    const QStringList paths{QStringLiteral("images/hero/loyalty/hero.png"), QStringLiteral("images/wideLogo/logo.png"),
                            defaultPosterArtworkPath(inputs_.draft.type), QStringLiteral("images/icon/icon_87x87.png")};
    scope_.start(
        [lookup = sources_.downloadUrl, paths]() -> QCoro::Task<std::vector<std::optional<QString>>> {
            std::vector<std::optional<QString>> found;
            for (const QString& path : paths) {
                try {
                    QString url = co_await lookup(path);
                    found.emplace_back(std::move(url));
                } catch (const std::exception&) {
                    // A failed lookup still adds an entry, so the later results keep their
                    // positions and only this picture goes without an address.
                    found.emplace_back(std::nullopt);
                }
            }
            co_return found;
        },
        [this](const std::vector<std::optional<QString>>& found) {
            heroUrl_ = found[0];
            logoUrl_ = found[1];
            artworkUrl_ = found[2];
            iconUrl_ = found[3];
            updateGeometry();
            update();
            emit updated();
        });
}

void PassDepiction::paintFace(QPainter& painter, double width)
{
    paintPassScene(painter, scene(width), lookup());
}

void PassDepiction::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double card = cardWidth();
    const QMarginsF margins = shadowMargins();
    // Centres the card in the room left between the margins: a widget 500 wide with no margins and
    // a card of 420 starts painting at 40.
    const double left = margins.left() + std::max(0.0, (width() - margins.left() - margins.right() - card) / 2);
    painter.translate(left, margins.top());
    paintFace(painter, card);
}

} // namespace merovin
