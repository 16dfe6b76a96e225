/*
 * Draws the shared frame of the analytics screens and decides which body stands below the range
 * pills: loader, failure panel, no-members panel or the subclass's content. A picked range or a
 * reload goes to the subclass's loadRange; the holder's changed signal then updates dropped_ and
 * contentVersion_ and requests a refresh. The refresh builds the rows first and fades the content
 * afterwards, because building may replace the effect that fade_ points to. A subclass hands its
 * holder over with bindReport before the first refresh.
 */
#include "app/screens/analytics/analytics_report_screen.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/locale_resolution.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/widgets/analytics/analytics_pills.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The icon, the text and, for a failure, the Retry button, centred.
QWidget* statePanel(const MerovinIcon& icon, QRgb iconColour, const QString& text, const QString& objectName,
                    std::function<void()> retry, const QString& retryLabel)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    auto* panel = new QWidget;
    panel->setObjectName(objectName);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(QMargins(0, m.panelGap, 0, 0));
    column->setSpacing(m.screenMargin);
    column->addWidget(new MerovinIconView(icon, m.panelIconSize, QColor::fromRgba(iconColour)), 0, Qt::AlignHCenter);
    auto* label = new QLabel(text);
    label->setFont(merovinFont(MerovinFontRole::subtitle));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(palette::color(palette::kWhite).name()));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    // An empty function means no button, which is how the no-members panel uses this helper.
    if (retry) {
        auto* button = new MerovinButton(retryLabel, std::move(retry));
        button->setObjectName(QStringLiteral("analyticsRetry"));
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    return panel;
}

} // namespace

// Builds just the empty frame. holder_ stays null until bindReport, so loading() is false until
// then, and starting the first load is left to the code that builds on this class.
AnalyticsReportScreen::AnalyticsReportScreen(AnalyticsScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor::fromRgba(m.background));
    setPalette(dark);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("analyticsList"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    showBody(scroll_);
}

void AnalyticsReportScreen::restoreRange()
{
    try {
        // Without a readRange function the key is nullopt, and loyaltyRangeFromKey picks the range
        // for that too.
        range_ = loyaltyRangeFromKey(services_.readRange ? services_.readRange() : std::nullopt);
    } catch (...) {
        // Synchronous: an unreadable range is the default one.
        range_ = LoyaltyRange::d30;
    }
}

void AnalyticsReportScreen::bindReport(std::unique_ptr<OneShotHolder> holder)
{
    holder_ = std::move(holder);
    // A null holder is accepted: the former one has already been released by the move, loading()
    // is false, and there is no signal to connect.
    if (holder_ == nullptr) {
        return;
    }
    connect(holder_.get(), &OneShotHolder::changed, this, [this] {
        if (holder_->isReady()) {
            dropped_ = false;
            // takeReport is false when the landed report equals the one shown. The version then
            // stays, so the content row is kept and a reload with unchanged figures does not
            // rebuild it.
            if (takeReport()) {
                contentVersion_ += 1;
            }
        } else if (holder_->state() == OneShotHolder::State::failed && holdsReport() && reportRange() != range_) {
            // With a d30 report held, a failed load of another range gets here, because showing
            // d30 figures under the other pill would mislead; the failure panel appears instead. A
            // failed reload of d30 itself skips this and keeps the report. The flag stays set
            // until a load succeeds, even if d30 is picked again meanwhile.
            dropped_ = true;
        }
        requestRefresh();
    });
}

bool AnalyticsReportScreen::hasReport() const
{
    // Both parts count: the holder may still have its old report while dropped_ hides it.
    return holdsReport() && !dropped_;
}

void AnalyticsReportScreen::reload()
{
    loadRange(range_);
}

void AnalyticsReportScreen::pickRange(LoyaltyRange range)
{
    if (range == range_) {
        return;
    }
    // Set before the reload, since the pills mark range_ and the failure check in bindReport
    // compares the report's range with it.
    range_ = range;
    if (services_.writeRange) {
        try {
            services_.writeRange(loyaltyRangeKey(range));
        } catch (...) {
            // Synchronous: a range that cannot be stored is still shown.
        }
    }
    reload();
}

void AnalyticsReportScreen::contentChanged()
{
    contentVersion_ += 1;
    requestRefresh();
}

void AnalyticsReportScreen::refresh()
{
    ScreenTexts texts(this);
    const QString locale = intlLocaleName(texts::localeName(*texts));
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    // A content built again is laid out before the place is put back.
    const int scrolled = scroll_->verticalScrollBar()->value();
    QWidget* body = box(QStringLiteral("analyticsBody"), Qt::Vertical, bodyRows(*texts.operator->(), locale),
                        QMargins(m.screenMargin, m.screenMargin, m.screenMargin, m.screenBottomMargin));
    // Runs when the scroll area does not hold this body yet. setWidget takes ownership and deletes
    // the widget held before, so a body that was kept must not pass through here again.
    if (scroll_->widget() != body) {
        body->setObjectName(QStringLiteral("analyticsBody"));
        body->setAutoFillBackground(true);
        body->setPalette(palette());
        scroll_->setWidget(body);
    }
    if (body->layout() != nullptr) {
        // Activating the layout now updates the size at once; with a stale, shorter scroll range
        // setValue would clamp the old position.
        body->layout()->activate();
    }
    scroll_->verticalScrollBar()->setValue(scrolled);
    fadeTo(loading() ? 0.5 : 1.0);
}

QList<QWidget*> AnalyticsReportScreen::bodyRows(const AppLocalizations& texts, const QString& locale)
{
    QStringList labels;
    for (const LoyaltyRange r : allLoyaltyRanges()) {
        labels << texts::loyaltyAnalyticsRangeDays(texts, loyaltyRangeDays(r));
    }
    // The value that decides whether the top row is built again: the pill labels, the picked range
    // as a number and the refresh text. Picking another range changes the number, and another
    // language changes the texts.
    const QStringList topView = labels << QString::number(static_cast<int>(range_)) << texts::refresh(texts);
    QList<QWidget*> rows{row(QStringLiteral("analyticsTop"), topView, [this, &texts] {
        auto* top = new QWidget;
        auto* line = new QHBoxLayout(top);
        line->setContentsMargins(QMargins());
        line->setSpacing(kAnalyticsMetrics.pillSpacing);
        line->addWidget(analyticsPills<LoyaltyRange>(
                            allLoyaltyRanges(), range_,
                            [&texts](const LoyaltyRange& r) {
                                return texts::loyaltyAnalyticsRangeDays(texts, loyaltyRangeDays(r));
                            },
                            [this](const LoyaltyRange& r) { pickRange(r); }),
                        1);
        auto* refreshButton = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("refresh")),
                                                    texts::refresh(texts), [this] { reload(); });
        refreshButton->setObjectName(QStringLiteral("analyticsRefresh"));
        line->addWidget(refreshButton, 0, Qt::AlignTop);
        return top;
    })};

    // A report that may be shown comes before a running load, so the loader appears only when
    // there is nothing to fade.
    if (!hasReport()) {
        // The content row is absent in this state. Without an effect to animate, fadeTo just
        // records the opacity for the next content.
        fade_.clear();
        if (loading()) {
            // The constant view value keeps one loader through repeated refreshes instead of
            // starting a new one each time.
            rows << row(QStringLiteral("analyticsLoading"), true, [] {
                const AnalyticsMetrics& m = kAnalyticsMetrics;
                auto* area = new QWidget;
                area->setObjectName(QStringLiteral("analyticsLoading"));
                area->setFixedHeight(m.loaderAreaHeight);
                auto* centre = new QVBoxLayout(area);
                centre->addWidget(new MerovinLoader(m.loaderSize), 0, Qt::AlignCenter);
                return area;
            });
        } else {
            const QStringList view{texts::loyaltyAnalyticsLoadFailed(texts), texts::retry(texts)};
            rows << row(QStringLiteral("analyticsFailed"), view, [this, &texts] {
                return statePanel(
                    MerovinIcon::outlined(QStringLiteral("error")), kAnalyticsMetrics.errorRed,
                    texts::loyaltyAnalyticsLoadFailed(texts), QStringLiteral("analyticsFailed"), [this] { reload(); },
                    texts::retry(texts));
            });
        }
    } else if (noMembers()) {
        fade_.clear();
        rows << row(QStringLiteral("analyticsNoMembers"), texts::loyaltyAnalyticsNoMembers(texts), [&texts] {
            return statePanel(MerovinIcon::outlined(QStringLiteral("people")), kAnalyticsMetrics.muted,
                              texts::loyaltyAnalyticsNoMembers(texts), QStringLiteral("analyticsNoMembers"), {}, {});
        });
    } else {
        // A new report, metric or language builds the content again; a load alone only fades it.
        const std::pair<int, QString> view{contentVersion_, locale};
        rows << row(QStringLiteral("analyticsContent"), view, [this, &texts, &locale] {
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(QMargins(0, kAnalyticsMetrics.screenMargin, 0, 0));
            column->setSpacing(0);
            QWidget* content = buildContent(texts, locale);
            content->setObjectName(QStringLiteral("analyticsContent"));
            auto* effect = new QGraphicsOpacityEffect(content);
            // New content takes over the opacity reached so far, so a rebuild in the middle of a
            // fade goes on from there without a jump. The effect is off at full opacity.
            effect->setOpacity(opacity_);
            effect->setEnabled(opacity_ < 1);
            content->setGraphicsEffect(effect);
            fade_ = effect;
            column->addWidget(content);
            return holder;
        });
    }
    // An empty row that may expand takes the spare height, which keeps the rows above it at the
    // top of a tall window.
    rows << row(QStringLiteral("analyticsEnd"), true, [] {
        auto* end = new QWidget;
        end->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        return end;
    });
    return rows;
}

// Moves the content to the given opacity from wherever it stands. A refresh during the first load
// finds no effect and only stores 0.5; when the report lands, its content is built at 0.5 and the
// next call fades it up to 1.
void AnalyticsReportScreen::fadeTo(qreal opacity)
{
    if (fadeAnimation_) {
        // The animation was started with DeleteWhenStopped, so stopping it also disposes of it,
        // and the QPointer goes null by itself.
        fadeAnimation_->stop();
    }
    if (!fade_ || qFuzzyCompare(fade_->opacity(), opacity)) {
        opacity_ = opacity;
        return;
    }
    // The effect is on only while the content is see-through: once the page scrolls, an effect draws the
    // picture it kept of the content at the place that picture was taken.
    fade_->setEnabled(true);
    // The effect is the animation's parent, so content that is rebuilt or removed takes its
    // running fade with it.
    auto* animation = new QPropertyAnimation(fade_, "opacity", fade_);
    animation->setDuration(kAnalyticsMetrics.fadeMs);
    animation->setStartValue(fade_->opacity());
    animation->setEndValue(opacity);
    QPointer<AnalyticsReportScreen> self(this);
    connect(animation, &QPropertyAnimation::valueChanged, this, [self](const QVariant& value) {
        if (self) {
            self->opacity_ = value.toReal();
        }
    });
    connect(animation, &QPropertyAnimation::finished, this, [self] {
        // A fade that ends at 0.5 leaves the effect on, as the content must stay see-through until
        // the load ends.
        if (self && self->fade_ && self->fade_->opacity() >= 1) {
            self->fade_->setEnabled(false);
        }
    });
    fadeAnimation_ = animation;
    // Holds the target first; while the animation runs, valueChanged replaces it with the values
    // in between.
    opacity_ = opacity;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace merovin
