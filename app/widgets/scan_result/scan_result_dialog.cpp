/*
 * Shows the outcome of one pass scan as a sheet: title, notices, detail lines and follow-up
 * actions. The inputs are fixed at construction; what changes later is a handful of members
 * (detail rows, current pass, busy flags), and code that changes them calls showState(), which has
 * refresh() derive the rows again under stable keys. open() builds the dialog inside its route and
 * then calls start(), which begins the timers and the staff session lookup. The follow-up work
 * runs as coroutines that ask isShown() after waiting, because the sheet may have closed
 * meanwhile. Writes run in the application's scope and outlive the dialog.
 */
#include "app/widgets/scan_result/scan_result_dialog.h"
#include "app/design/theme/merovin_font_specs.h"
#include "app/widgets/scan_result/loyalty_tap_panel.h"
#include "app/widgets/scan_result/loyalty_tap_panel_metrics.h"

#include "app/l10n/app_l10n.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/kept_rows.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/pass_rejection.h"
#include "app/utils/date_formatter.h"
#include "app/utils/friendly_error.h"
#include "app/widgets/scan_result/kept_pixmaps.h"
#include "app/widgets/scan_result/repeat_pulse.h"
#include "app/widgets/scan_result/scan_detail_lines.h"
#include "app/widgets/scan_result/scan_pass_rules.h"
#include "app/widgets/scan_result/scan_result_metrics.h"
#include "app/widgets/scan_result/scan_status_badge.h"
#include "app/widgets/staff/employee_checkout_dialog.h"
#include "platform/async/local_zone.h"
#include "platform/os/after_next_frame.h"
#include "platform/prefs/preferences.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>
#include <map>

// Stands outside the namespace because Q_INIT_RESOURCE declares the resource's init function where
// it is used, and inside a namespace the linker would look for the wrong name.
static void initScanIcons()
{
    Q_INIT_RESOURCE(scan_icons);
}

namespace merovin {

namespace {

const QString kArrivalsKey = QStringLiteral("membershipArrivals");

// One detail line as shown: its texts, the arrivals spinner and the notes under the value.
struct ScanDetailView {
    QString label;
    QString value;
    QString fieldKey;
    // Set while the arrivals count still waits to be raised with this visit.
    bool spinner = false;
    std::optional<QString> timeLeft;
    QRgb timeLeftColor = 0;
    std::optional<ArrivalHint> hint;
    // Written out because ArrivalHint has no comparison of its own, so a defaulted one would not
    // compile. A field added to this struct has to be added here too, or a change in it will not
    // be noticed.
    bool operator==(const ScanDetailView& other) const
    {
        const auto hintOf = [](const ScanDetailView& view) {
            return view.hint ? std::pair(view.hint->text, view.hint->color.rgba()) : std::pair(QString(), QRgb(0));
        };
        return label == other.label && value == other.value && fieldKey == other.fieldKey && spinner == other.spinner &&
               timeLeft == other.timeLeft && timeLeftColor == other.timeLeftColor &&
               hint.has_value() == other.hint.has_value() && hintOf(*this) == hintOf(other);
    }
};

// A rounded box, bordered or filled. Drawn once, small, for its colours and radius, and laid out in nine pieces:
// the corners as drawn, the edges stretched from its middle row and column and the middle filled, so a large box
// costs the blend of its corners and edges only.
void paintRoundedBox(QWidget* widget, QColor pen, QColor brush, qreal radius)
{
    // One pixel more than the rounded radius, so the curve and its smoothed edge fit in a corner
    // piece. For a radius of 12 the corner is 13 and the side 27: columns 0 to 12, one middle
    // column 13, then 14 to 26.
    const int corner = qCeil(radius) + 1;
    const int side = 2 * corner + 1;
    const auto draw = [&](QPainter& painter, QSize size) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen.isValid() ? QPen(pen, 1) : QPen(Qt::NoPen));
        // The half-pixel inset below puts the centre of the one-pixel pen on pixel centres, so
        // straight edges come out sharp and the border stays inside the widget.
        painter.setBrush(brush);
        painter.drawRoundedRect(QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    };
    const int w = widget->width();
    const int h = widget->height();
    QPainter painter(widget);
    // A box smaller than the pattern has no room for four whole corners, and a brush that is not
    // opaque is not put together from pieces. Both are drawn directly.
    if (w < side || h < side || brush.alpha() != 255) {
        draw(painter, widget->size());
        return;
    }
    // Pen, brush and radius name the drawing, and the size and pixel ratio are handed over beside
    // it. Something new that changes how the small box looks has to go into this key, or boxes
    // would share the wrong picture.
    const QString key =
        QStringLiteral("scan-box %1 %2 %3").arg(pen.isValid() ? pen.rgba() : 0).arg(brush.rgba()).arg(radius);
    const qreal dpr = widget->devicePixelRatioF();
    const QPixmap box = keptPixmap(key, QSize(side, side), dpr, [&](QPainter& kept) { draw(kept, QSize(side, side)); });
    const int far = corner + 1; // where the far corners start in the small box
    const int across = w - 2 * corner;
    const int down = h - 2 * corner;
    // The target is given in widget coordinates, but a pixmap's source rectangle counts its own
    // device pixels, hence the factor. At a ratio of 2 the far corner, which starts at 14, is read
    // from 28.
    const auto piece = [&](int x, int y, int width, int height, int fromX, int fromY, int fromWidth, int fromHeight) {
        painter.drawPixmap(QRectF(x, y, width, height), box,
                           QRectF(fromX * dpr, fromY * dpr, fromWidth * dpr, fromHeight * dpr));
    };
    piece(0, 0, corner, corner, 0, 0, corner, corner);
    piece(w - corner, 0, corner, corner, far, 0, corner, corner);
    piece(0, h - corner, corner, corner, 0, far, corner, corner);
    piece(w - corner, h - corner, corner, corner, far, far, corner, corner);
    // The edges take a strip one unit thick from the middle of the small box and stretch it. With
    // corners of 13, a box 100 wide has 74 units between them.
    piece(corner, 0, across, corner, corner, 0, 1, corner);
    piece(corner, h - corner, across, corner, corner, far, 1, corner);
    piece(0, corner, corner, down, 0, corner, corner, 1);
    piece(w - corner, corner, corner, down, far, corner, corner, 1);
    painter.fillRect(QRect(corner, corner, across, down), brush);
}

// A rounded box in the card colours.
class ScanCard : public QWidget {
public:
    explicit ScanCard(bool bordered, QWidget* parent = nullptr) : QWidget(parent), bordered_(bordered) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintRoundedBox(this, bordered_ ? palette::color(palette::kLine) : QColor(),
                        palette::color(bordered_ ? palette::kSurface : palette::kLine), kScanResultMetrics.cardRadius);
    }

private:
    // True gives the surface colour with a line around it; false gives a plain fill in the line
    // colour, used for the note that there are no details.
    bool bordered_;
};

// The dialog's own frame: the page colour with a rounded border.
void paintFrame(QWidget* widget)
{
    paintRoundedBox(widget, palette::color(palette::kLine), palette::color(palette::kPage),
                    kScanResultMetrics.frameRadius);
}

class Divider : public QWidget {
public:
    Divider() { setFixedHeight(kScanResultMetrics.divider); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette::color(palette::kLine), 0.5));
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
};

// A wrapped text of a row, its text and font fixed. What the layout measures of it is kept for every dialog:
// one layout pass asks for a few widths in turn (the text keeps the lines of one), and each tap shows the same
// labels again. Its size hint is MerovinText's (the text's width, capped, and the height at the width it was
// laid out at).
class RowText : public MerovinText {
public:
    using MerovinText::MerovinText;

    // The measured width goes through two stores, this object's own and a table shared by the
    // class, so a label seen in an earlier dialog is not measured again. The height belongs to the
    // width the text was last laid out at, or to the hinted width before the first resize.
    QSize sizeHint() const override
    {
        static QHash<QString, int> widths;
        if (hintWidth_ < 0) {
            const auto found = widths.constFind(key());
            if (found != widths.constEnd()) {
                hintWidth_ = *found;
            } else {
                hintWidth_ = MerovinText::sizeHint().width();
                keep(widths, key(), hintWidth_);
            }
        }
        return {hintWidth_, heightForWidth(laidOutWidth_ > 0 ? laidOutWidth_ : hintWidth_)};
    }

    int heightForWidth(int width) const override
    {
        // The few widths of one layout pass are looked up in this object's short list first, which
        // avoids hashing the whole text again.
        for (const auto& [asked, height] : heights_) {
            if (asked == width) {
                return height;
            }
        }
        static QHash<QPair<QString, int>, int> heights;
        const QPair<QString, int> at(key(), width);
        const auto found = heights.constFind(at);
        // The height is copied out before keep() runs, because keep() may clear the table and
        // would leave the iterator dangling.
        const int height = found != heights.constEnd() ? *found : MerovinText::heightForWidth(width);
        if (found == heights.constEnd()) {
            keep(heights, at, height);
        }
        // The list holds eight widths; a ninth pushes out the oldest.
        if (heights_.size() == kOwnKept) {
            heights_.erase(heights_.begin());
        }
        heights_.emplace_back(width, height);
        return height;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        MerovinText::resizeEvent(event);
        // sizeHint() reports the height for this width, so it has to be the width really given by
        // the layout and not the hinted one.
        laidOutWidth_ = width();
    }

private:
    static constexpr qsizetype kKept = 4096;
    static constexpr std::size_t kOwnKept = 8;

    template <typename Key>
    static void keep(QHash<Key, int>& kept, const Key& key, int value)
    {
        // A full table is emptied as a whole. This bounds its memory without tracking use, and the
        // cost is that texts still on screen are measured once more.
        if (kept.size() >= kKept) {
            kept.clear();
        }
        kept.insert(key, value);
    }

    // The text with its font by its parts (QFont::key() prints its sizes as decimals, which costs more than a
    // lookup).
    const QString& key() const
    {
        // Built on first use and kept, so text and font must be final before the first
        // measurement. The separator character keeps the font family and the text from running
        // together into the key of another pair.
        if (key_.isEmpty()) {
            const QFont& shown = font();
            key_ = QString::number(shown.pixelSize()) + QChar(0x1f) + QString::number(shown.weight()) +
                   QChar(shown.italic() ? u'i' : u'n') + shown.family() + QChar(0x1f) + text();
        }
        return key_;
    }

    mutable QString key_;
    // A negative width means not measured yet; zero is a real result for an empty text.
    mutable int hintWidth_ = -1;
    mutable std::vector<std::pair<int, int>> heights_;
    int laidOutWidth_ = 0;
};

// The bordered card of the detail lines.
class ScanDetailsCard : public ScanCard {
public:
    ScanDetailsCard() : ScanCard(true), lines(new KeptRowBox(Qt::Vertical, QMargins(), 0))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(QMargins());
        layout->addWidget(lines);
    }
    KeptRowBox* lines;
};

// The property naming the icon an action button was built with.
constexpr const char* kBuiltIcon = "scanBuiltIcon";

// Places the rows in the box; in a shown dialog, those new to it show at once, not on a later turn, so no
// frame goes without them.
void setShownRows(KeptRowBox* box, const QList<QWidget*>& rows, bool shown)
{
    box->setRows(rows);
    // The layouts holding the box measured it before its rows were set.
    box->updateGeometry();
    if (!shown) {
        return;
    }
    for (QWidget* row : rows) {
        // A widget that was never shown counts as hidden too. The attribute tells it from a row
        // that someone hid on purpose, which stays hidden.
        if (row->isHidden() && !row->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            row->show();
        }
    }
}

// Builds one line with the label on the left and a column on the right that holds the value, then
// the time left, then the hint. The widgets are not updated afterwards: a changed view means a new
// line. The object name is the one given by the caller, which two lines may share.
QWidget* buildDetailLine(const ScanDetailView& view, const QString& name)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kScanResultMetrics.detailPadding);
    layout->setSpacing(kScanResultMetrics.detailGap);
    auto* label =
        new RowText(view.label, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kSecondary), 0);
    label->setObjectName(QStringLiteral("label"));
    // Two fifths for the label, three for the value, whatever the texts' own widths.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(label, 2, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setSpacing(kScanResultMetrics.valueLinesGap);
    auto* valueLine = new QHBoxLayout;
    valueLine->setSpacing(kScanResultMetrics.valueGap);
    // The stretch takes the free width, so the spinner stands directly before the value at the
    // right edge.
    valueLine->addStretch(1);
    if (view.spinner) {
        valueLine->addWidget(new MerovinSpinner(kScanResultMetrics.arrivalsSpinner, palette::color(palette::kAccent)));
    }
    const bool loyalty =
        view.fieldKey == QStringLiteral("loyaltyStamps") || view.fieldKey == QStringLiteral("loyaltyPoints");
    auto* value = new RowText(view.value, merovinFont(loyalty ? kScanResultLoyaltyValueFont : kScanResultValueFont),
                              palette::color(loyalty ? palette::kAccent : palette::kWhite), 0);
    value->setObjectName(QStringLiteral("value"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLine->addWidget(value);
    right->addLayout(valueLine);
    if (view.timeLeft) {
        auto* leftText =
            new RowText(*view.timeLeft, merovinFont(MerovinFontRole::caption), QColor::fromRgba(view.timeLeftColor), 0);
        leftText->setObjectName(QStringLiteral("time-left"));
        leftText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(leftText);
    }
    if (view.hint) {
        QFont font = merovinFont(MerovinFontRole::captionStrong);
        font.setItalic(true);
        auto* hintText = new RowText(view.hint->text, font, view.hint->color, 0);
        hintText->setObjectName(QStringLiteral("arrival-hint"));
        hintText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(hintText);
    }
    layout->addLayout(right, 3);
    return row;
}

} // namespace

// The title of the dialog: the verdict and the refusal's reason.
struct ScanTitleView {
    QString title;
    std::optional<QString> reason;
    bool operator==(const ScanTitleView&) const = default;
};

// One follow-up action button.
struct ScanActionView {
    QString label;
    MerovinButton::Variant variant = MerovinButton::Variant::primary;
    QString icon;
    bool busy = false;
    // False makes actionRow() hand the button an empty callback.
    bool enabled = true;
    bool operator==(const ScanActionView&) const = default;
};

// The dialog's frame, built once: the title, the scrolling content and the actions, trailing.
class ScanResultFrame : public QWidget {
public:
    // Stacks three boxes: the title and the actions keep their place, and the content between them
    // scrolls. The boxes start empty and are filled by ScanResultDialog::refresh(), so the frame
    // itself outlives changes of its rows.
    ScanResultFrame()
        : title(new KeptRowBox(Qt::Vertical, kScanResultMetrics.titlePadding, 0)),
          content(new KeptRowBox(Qt::Vertical, QMargins(), 0)),
          actions(new KeptRowBox(Qt::Horizontal, QMargins(), kScanResultMetrics.actionGap)), scroll_(new QScrollArea)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kScanResultMetrics.framePadding);
        column->setSpacing(0);
        column->addWidget(title);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The area, its viewport and the content leave the frame's colour showing (no style sheet: polishing one
        // costs more than the rest of the build).
        scroll_->setAutoFillBackground(false);
        scroll_->viewport()->setAutoFillBackground(false);
        // The reserve leaves room for the title and the actions within the dialog's greatest
        // height, so long content scrolls instead of pushing the buttons out.
        scroll_->setMaximumHeight(ScanResultDialog::kMaxHeight - kScanResultMetrics.scrollReserve);
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("scan-result-content"));
        auto* innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(kScanResultMetrics.contentPadding);
        innerColumn->setSpacing(0);
        innerColumn->addWidget(content);
        // Takes up spare height, so short content stays at the top instead of being spread out.
        innerColumn->addStretch(1);
        scroll_->setWidget(inner);
        inner->setAutoFillBackground(false); // setWidget() turns it on
        column->addWidget(scroll_, 1);
        auto* trailing = new QWidget;
        trailing->setObjectName(QStringLiteral("scan-result-actions"));
        auto* actionsRow = new QHBoxLayout(trailing);
        actionsRow->setContentsMargins(kScanResultMetrics.actionsPadding);
        actionsRow->setSpacing(0);
        actionsRow->addStretch(1);
        actionsRow->addWidget(actions);
        column->addWidget(trailing);
    }

    // The scroll area as tall as its content, up to its maximum.
    void fitContent()
    {
        // Measures the rows as they are now, so it has to run after they are set. With a maximum
        // of 400, content of 300 gets 300, and content of 900 gets 400 and scrolls.
        scroll_->setMinimumHeight(std::min(scroll_->widget()->sizeHint().height(), scroll_->maximumHeight()));
    }

    KeptRowBox* const title;
    KeptRowBox* const content;
    KeptRowBox* const actions;

protected:
    void paintEvent(QPaintEvent*) override { paintFrame(this); }

private:
    QScrollArea* scroll_;
};

// Gathers the state before the first showState(), because the rows read the known member id, the
// detail rows, the current pass and the staff flag. No timer or service task is started here:
// those need the route, which the dialog does not have yet, and wait for start().
ScanResultDialog::ScanResultDialog(ScanResultDialogInputs inputs, ScanResultServices services, QWidget* parent)
    : SheetBase(parent), inputs_(std::move(inputs)), services_(std::move(services))
{
    // A static initialiser runs once per process, so opening further dialogs does not register the
    // icons again.
    static const bool iconsReady = [] {
        initScanIcons();
        return true;
    }();
    Q_UNUSED(iconsReady)
    setObjectName(QStringLiteral("scan-result-dialog"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, false);
    knownMemberId_ = knownMemberIdOf(inputs_.result);
    detailRows_ = inputs_.result.details;
    // A tap that changed the pass brings the new pass along. It is preferred, so the balance and
    // loyalty rows show the state after the stamp.
    if (inputs_.result.loyaltyTap && inputs_.result.loyaltyTap->updatedPass) {
        currentPassData_ = inputs_.result.loyaltyTap->updatedPass;
    } else {
        currentPassData_ = inputs_.result.passData;
    }
    if (inputs_.repeatPulse) {
        // Read once here because a value set before this dialog existed sent its signal to nobody.
        // The notice then shows from the start, without the pulse that onRepeatPulse() adds.
        repeatAgo_ = inputs_.repeatPulse->value();
        connect(inputs_.repeatPulse.data(), &RepeatPulse::changed, this, &ScanResultDialog::onRepeatPulse);
    }
    // Everything the first look depends on is known here, so the dialog is built once.
    isEmployeePass_ = isStaffPassResult(inputs_.result);
    // Set ahead of start() so that the first look already has the spinner beside the arrivals
    // count.
    isUpdatingArrivals_ = pendingArrivalsRow().has_value();
    showState();
    builtLocale_ = catalogue()->localeName();
}

ScanResultDialog::~ScanResultDialog() = default;

// Opens the sheet and returns a guarded pointer, which turns null once the dialog is destroyed and
// is null from the start when no dialog was built. The done callback runs when the sheet ends,
// whatever its result.
QPointer<ScanResultDialog> ScanResultDialog::open(QWidget* context, ScanResultDialogInputs inputs,
                                                  ScanResultServices services, std::function<void()> done)
{
    QPointer<ScanResultDialog> dialog;
    MerovinSheetOptions options;
    options.barrierDismissible = true;
    options.maxWidth = kMaxWidth;
    openMerovinSheet(
        context,
        [&]() -> QWidget* {
            qCDebug(lcScanResult) << "Building the scan result";
            dialog = new ScanResultDialog(std::move(inputs), std::move(services));
            dialog->toastContext_ = context ? context->window() : nullptr;
            setMerovinAutofocus(dialog);
            return dialog;
        },
        options,
        [done = std::move(done)](const std::any&) {
            if (done) {
                done();
            }
        });
    if (dialog) {
        // The route focuses itself (its content is the dialog, not a child of it); Enter and Space are ours.
        dialog->setFocus(Qt::OtherFocusReason);
        // Comes last because start() and its timers depend on isShown(), which needs the dialog to
        // sit in its route.
        dialog->start();
    }
    return dialog;
}

// The width is fixed and the height follows the layout up to the limit. The layout is checked
// because the hint may be asked for before there is one.
QSize ScanResultDialog::sizeHint() const
{
    const QSize hint = layout() ? layout()->sizeHint() : QSize();
    return {kMaxWidth, std::min(hint.height(), kMaxHeight)};
}

// Timers and the frozen check go through this, so a clock passed in with the services governs
// both.
Clock& ScanResultDialog::clock() const
{
    return services_.clock ? *services_.clock : Clock::instance();
}

// The guard for everything that comes back late, such as timers, finished tasks and callbacks. It
// is false before the dialog has a route, from the moment closeDialog() begins, and while the
// route is closing for another reason, even though the object still exists.
bool ScanResultDialog::isShown() const
{
    const MerovinSheetRoute* route = MerovinSheetRoute::of(this);
    return !isClosing_ && route && !route->isClosing();
}

void ScanResultDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void ScanResultDialog::start()
{
    // The flag makes a second call harmless; without it the visit could be counted and the staff
    // session looked up twice.
    if (started_) {
        return;
    }
    started_ = true;
    checkAndUpdateArrivals();
    if (isEmployeePass_ && inputs_.result.memberId) {
        scope_.start([this] { return checkActiveEmployeeSession(); });
    }
    // Only a valid result closes by itself, and only when the preference is stored as true; a
    // missing preference counts as false.
    if (inputs_.result.isValid && services_.preferences &&
        services_.preferences->getBool(QStringLiteral("autoCloseValidDialogs")).value_or(false) && isShown()) {
        autoClose_ = clock().singleShot(kAutoCloseMs, [this] {
            const MerovinSheetRoute* route = MerovinSheetRoute::of(this);
            // Asked again when the timer fires. If the route is not the current one by then, the
            // dialog stays open and the timer is not set again.
            if (isShown() && route && route->isCurrent()) {
                closeDialog();
            }
        });
    }
    // Built before it had a place: again only when the catalogue it shows in now is another.
    if (catalogue()->localeName() != builtLocale_) {
        builtLocale_ = catalogue()->localeName();
        showState();
    }
}

// The flag goes up before the callback and the pop, so a call that comes back in through either of
// them returns at once. The listener hears that the dialog is gone before the route is popped.
void ScanResultDialog::closeDialog()
{
    if (isClosing_ || !isShown()) {
        return;
    }
    isClosing_ = true;
    MerovinSheetRoute* route = MerovinSheetRoute::of(this);
    if (inputs_.onDialogStateChange) {
        inputs_.onDialogStateChange(false);
    }
    if (route) {
        route->pop();
    }
}

void ScanResultDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        closeDialog();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Handles another tap of the pass that is already on screen. The notice gets the new time and the
// badge pulses until the timer ends it. A signal without a value changes nothing.
void ScanResultDialog::onRepeatPulse()
{
    if (!isShown() || !inputs_.repeatPulse || !inputs_.repeatPulse->value()) {
        return;
    }
    repeatAgo_ = inputs_.repeatPulse->value();
    isPulsing_ = true;
    showState();
    pulseEnd_ = clock().singleShot(kPulseMs, [this] {
        if (isShown()) {
            // The badge is told directly: the end of a pulse changes no text or row, so there is
            // nothing to lay out again. The flag has to fall as well, or the next showState()
            // would start the pulse anew.
            isPulsing_ = false;
            if (badge_) {
                badge_->setPulsing(false);
            }
        }
    });
}

// Finds the first arrivals row whose flag is the boolean true; a text "true" is not enough. An
// index is returned because checkAndUpdateArrivals() keeps it across a delay.
std::optional<std::size_t> ScanResultDialog::pendingArrivalsRow() const
{
    auto row = std::find_if(detailRows_.begin(), detailRows_.end(), [](const DetailRow& r) {
        const firestore::Value* flag = r.find("shouldIncrementArrivals");
        return detailFieldKey(r) == kArrivalsKey && flag && flag->isBoolean() && flag->asBool();
    });
    if (row == detailRows_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(row - detailRows_.begin());
}

// Shows the count as stored with a spinner for a moment, then the count with this visit: "3 / 10"
// turns into "4 / 10". This changes the dialog's own rows and calls no service. The index stays
// good during the wait because rows are replaced in place and not added or removed.
void ScanResultDialog::checkAndUpdateArrivals()
{
    const std::optional<std::size_t> pending = pendingArrivalsRow();
    if (!pending) {
        return;
    }
    const std::size_t index = *pending;
    isUpdatingArrivals_ = true;
    arrivalsWait_ = clock().singleShot(kArrivalsDelayMs, [this, index] {
        if (!isShown()) {
            return;
        }
        if (auto raised = arrivalsRowWithVisit(detailRows_[index])) {
            detailRows_[index] = std::move(*raised);
        }
        // The spinner stops even when the value could not be raised; the row then stays as it was.
        isUpdatingArrivals_ = false;
        showState();
    });
}

// The result's own message comes before the general text for the reason. An empty message counts
// as missing, and a valid result gives no text even if it carries a message.
std::optional<QString> ScanResultDialog::rejectionMessage() const
{
    const PassValidationResult& result = inputs_.result;
    if (result.isValid) {
        return std::nullopt;
    }
    if (result.message && !result.message->isEmpty()) {
        return result.message;
    }
    if (result.rejectionReason) {
        return passRejectionMessage(*result.rejectionReason, catalogue());
    }
    return std::nullopt;
}

bool ScanResultDialog::showsLoyaltyPanel() const
{
    const auto& tap = inputs_.result.loyaltyTap;
    return tap && LoyaltyTapPanel::showsFor(*tap);
}

// Puts the field rows first and the loyalty rows after them, both for the current pass. Works on
// copies, so detailRows_ keeps rows that are hidden at the moment.
std::vector<DetailRow> ScanResultDialog::allRows() const
{
    std::vector<DetailRow> loyalty;
    if (services_.loyaltyRows && inputs_.result.passTemplate) {
        // The panel draws the stamps itself when the card has a capacity, so the row with the same
        // count is left out. With a capacity of 0 the row stays.
        const bool panelHasStamps = showsLoyaltyPanel() && inputs_.result.loyaltyTap->capacity > 0;
        for (DetailRow& row : services_.loyaltyRows(currentPassData_, *inputs_.result.passTemplate)) {
            if (panelHasStamps && detailFieldKey(row) == QStringLiteral("loyaltyStamps")) {
                continue;
            }
            loyalty.push_back(std::move(row));
        }
    }
    // Worked out before the loyalty rows are moved away below, and needed by
    // fieldRowsOfCurrentPass() to leave out the balance row that would repeat the points.
    const bool pointsShown = std::any_of(loyalty.begin(), loyalty.end(), [](const DetailRow& row) {
        return detailFieldKey(row) == QStringLiteral("loyaltyPoints");
    });
    std::vector<DetailRow> rows = fieldRowsOfCurrentPass(detailRows_, currentPassData_, pointsShown);
    rows.insert(rows.end(), std::make_move_iterator(loyalty.begin()), std::make_move_iterator(loyalty.end()));
    return rows;
}

ScanLoyaltyOffer ScanResultDialog::loyaltyOffer() const
{
    const PassValidationResult& result = inputs_.result;
    // Loyalty is offered for a pass of an active template that has its records and an id, and not
    // for staff. An empty offer also opens the way for the renew and unfreeze button in
    // actionRows().
    if (!result.inActiveTemplateSet || !result.templateRecord || !result.passTemplate || !result.passId ||
        isEmployeePass_ || !services_.loyaltyOffer) {
        return {};
    }
    return services_.loyaltyOffer(result.isValid, currentPassData_, *result.passTemplate);
}

bool ScanResultDialog::isFrozen() const
{
    // Judged by the pass as it was scanned, with today taken from the dialog's clock and the local
    // zone.
    return isScannedPassFrozen(inputs_.result.passData, LocalZone::current().calendarDay(clock().nowMs()));
}

// The one way to bring a state change onto the screen. Call it after the members are set. The rows
// are refreshed first, then the pulse is put on the badge, since a rebuilt title has a new badge.
void ScanResultDialog::showState()
{
    refreshNow();
    if (isPulsing_ && badge_) {
        badge_->setPulsing(true);
    }
    updateGeometry();
    if (MerovinSheetRoute* route = MerovinSheetRoute::of(this)) {
        route->update();
        // The route's own size has not changed, so no resize would come by itself. A resize event
        // of equal size makes it place the dialog again at its new height. During construction
        // there is no route and this step is skipped.
        QResizeEvent resize(route->size(), route->size());
        QCoreApplication::sendEvent(route, &resize);
    }
}

// Derives the whole content from the members. The frame has to be in place before its three boxes
// are filled, and its height is fitted last because it depends on the content rows. The cast
// relies on the key "frame" being used for this type alone.
void ScanResultDialog::refresh()
{
    auto* frame = static_cast<ScanResultFrame*>(row(QStringLiteral("frame"), true, [] { return new ScanResultFrame; }));
    frame_ = frame;
    showRows({frame});
    setShownRows(frame->title, titleRows(), isVisible());
    setShownRows(frame->content, contentRows(), isVisible());
    setShownRows(frame->actions, actionRows(), isVisible());
    frame->fitContent();
}

QList<QWidget*> ScanResultDialog::titleRows()
{
    const AppLocalizations* texts = catalogue();
    const bool valid = inputs_.result.isValid;
    // The verdict and the reason make up the state of the title row, so other changes leave the
    // title and its badge alone.
    ScanTitleView view{valid ? texts->passValid() : texts->invalidPass(), rejectionMessage()};
    QWidget* title = row(QStringLiteral("title"), view, [this, &view, valid] {
        const QColor status = palette::color(valid ? palette::kSuccess : palette::kError);
        auto* area = new QWidget;
        auto* column = new QVBoxLayout(area);
        column->setContentsMargins(QMargins());
        column->setSpacing(0);
        auto* closeRow = new QHBoxLayout;
        closeRow->addStretch(1);
        auto* close =
            new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("close")), QString(), [this] { closeDialog(); });
        close->setObjectName(QStringLiteral("scan-result-close"));
        closeRow->addWidget(close);
        column->addLayout(closeRow);
        auto* badge = new ScanStatusBadge(valid);
        // Remembered for the pulse, which has to reach the badge outside a refresh.
        badge_ = badge;
        column->addWidget(badge, 0, Qt::AlignHCenter);
        // The badge widget is taller than the disc in it, and half of the difference lies below
        // the disc. Taking that half off the gap keeps the visible distance: a widget 20 pixels
        // taller than its disc shortens the gap by 10.
        column->addSpacing(kScanResultMetrics.badgeGap - (badge->height() - ScanStatusBadge::kDiameter) / 2);
        auto* titleText = new MerovinText(view.title, merovinFont(MerovinFontRole::display), status);
        titleText->setObjectName(QStringLiteral("scan-result-title"));
        titleText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        column->addWidget(titleText);
        if (view.reason) {
            column->addSpacing(kScanResultMetrics.reasonGap);
            auto* reason =
                new RowText(*view.reason, merovinFont(kScanResultReasonFont), palette::color(palette::kError), 0);
            reason->setObjectName(QStringLiteral("scan-result-reason"));
            reason->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            column->addWidget(reason);
        }
        return area;
    });
    return {title};
}

// The height serves as the row's state as well, so a gap of another height under the same key
// counts as changed.
QWidget* ScanResultDialog::gapRow(const QString& key, int height)
{
    return row(key, height, [height] {
        auto* gap = new QWidget;
        gap->setFixedHeight(height);
        return gap;
    });
}

QList<QWidget*> ScanResultDialog::contentRows()
{
    const AppLocalizations* texts = catalogue();
    QList<QWidget*> rows;
    if (repeatAgo_) {
        // Whole seconds, cut off and not rounded: 2900 ms reads as 2.
        const int seconds = static_cast<int>(*repeatAgo_ / 1000);
        const QString text = texts->scanAlreadyScannedAgo(seconds);
        rows << row(QStringLiteral("repeat"), text, [&text] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::info, text);
            notice->setObjectName(QStringLiteral("scan-result-repeat"));
            return notice;
        });
        rows << gapRow(QStringLiteral("repeat-gap"), kScanResultMetrics.repeatGap);
    }
    if (showsLoyaltyPanel()) {
        // The locale is the whole state of this row. The tap result comes from the inputs and
        // stays the same for the life of the dialog, so a change of language is the one reason to
        // build the panel again.
        rows << row(QStringLiteral("loyalty"), texts->localeName(), [this, texts] {
            return new LoyaltyTapPanel(*inputs_.result.loyaltyTap, inputs_.result.passTemplate, *texts);
        });
        rows << gapRow(QStringLiteral("loyalty-gap"), kLoyaltyTapPanelMetrics.gapBelow);
    }
    QList<QWidget*> lines = detailLineRows();
    if (!lines.isEmpty()) {
        auto* card = static_cast<ScanDetailsCard*>(row(QStringLiteral("details"), true, [] {
            auto* made = new ScanDetailsCard;
            made->setObjectName(QStringLiteral("scan-result-details"));
            return made;
        }));
        setShownRows(card->lines, lines, isVisible());
        rows << card << gapRow(QStringLiteral("details-gap"), kScanResultMetrics.detailsGap);
    } else if (inputs_.result.rejectionReason != PassRejectionReason::passNotFound || inputs_.result.isValid) {
        const QString text = texts->noAdditionalDetails();
        rows << row(QStringLiteral("no-details"), text, [&text] {
            auto* box = new ScanCard(false);
            box->setObjectName(QStringLiteral("scan-result-no-details"));
            auto* inner = new QVBoxLayout(box);
            inner->setContentsMargins(kScanResultMetrics.noDetailsPadding);
            auto* shown = new MerovinText(text, merovinFont(MerovinFontRole::body), palette::color(palette::kMuted));
            shown->setAlignment(Qt::AlignCenter);
            inner->addWidget(shown);
            return box;
        });
        rows << gapRow(QStringLiteral("no-details-gap"), kScanResultMetrics.detailsGap);
    }
    return rows;
}

QList<QWidget*> ScanResultDialog::detailLineRows()
{
    const AppLocalizations* texts = catalogue();
    const std::vector<ScanDetailLine> lines = filteredDetailLines(allRows(), texts);
    QList<QWidget*> rows;
    std::map<QString, int> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ScanDetailLine& line = lines[i];
        ScanDetailView view;
        view.label = line.label;
        view.value = line.value;
        view.fieldKey = line.fieldKey;
        // The spinner goes by the field key, so it appears on an arrivals line while the count is
        // waiting to be raised.
        view.spinner = isUpdatingArrivals_ && line.fieldKey == kArrivalsKey;
        if (line.fieldKey == QStringLiteral("validUntil") && line.timestampMs) {
            const TimeLeftResult left = DateFormatter::getFormattedTimeLeft(*line.timestampMs);
            view.timeLeft = left.text;
            view.timeLeftColor = left.color;
        }
        if (line.fieldKey == kArrivalsKey) {
            view.hint = arrivalHintFor(line.value, texts);
        }
        // A line without a field key is named by its label, which changes with the language, so
        // such a line gets another key after a switch.
        const QString name = QStringLiteral("scan-detail-") + (line.fieldKey.isEmpty() ? line.label : line.fieldKey);
        // Two lines of one name are two rows.
        const int repeat = seen[name]++;
        const QString key = repeat == 0 ? name : name + QLatin1Char('#') + QString::number(repeat);
        rows << row(key, view, [&view, &name] { return buildDetailLine(view, name); });
        // Dividers stand between lines, not after the last: three lines have divider-0 and
        // divider-1.
        if (i + 1 < lines.size()) {
            rows << row(QStringLiteral("divider-") + QString::number(i), true, [] { return new Divider; });
        }
    }
    return rows;
}

// Keeps the button of a key and updates it in place when it can. The second callback answers false
// when label, busy state and action are not enough, because the variant or the visible icon
// differs; the button then has to be built again. The action is set on each update, since it may
// differ under the same key.
QWidget* ScanResultDialog::actionRow(const QString& key, const ScanActionView& view, std::function<void()> action)
{
    std::function<void()> shown = view.enabled ? std::move(action) : std::function<void()>();
    return row(
        key, view,
        [&] {
            auto* button =
                new MerovinButton(view.label, shown, view.variant, MerovinButtonSize::regular,
                                  view.icon.isEmpty() ? MerovinIcon() : MerovinIcon::rounded(view.icon), view.busy);
            button->setObjectName(key);
            button->setProperty(kBuiltIcon, view.icon);
            return button;
        },
        [&](QWidget* widget, const ScanActionView& before) {
            // A busy button shows its spinner, not its icon: it keeps the one it was built with.
            auto* button = static_cast<MerovinButton*>(widget);
            if (before.variant != view.variant || (!view.busy && button->property(kBuiltIcon) != view.icon)) {
                return false;
            }
            button->setLabel(view.label);
            button->setBusy(view.busy);
            button->setOnPressed(shown);
            return true;
        });
}

// Offers the buttons in a fixed order: member, staff, stamps, points, then renew or unfreeze.
// Rights from the services narrow the loyalty and pass actions; without a rights service the
// defaults of ScanActionRights apply.
QList<QWidget*> ScanResultDialog::actionRows()
{
    const AppLocalizations* texts = catalogue();
    const PassValidationResult& result = inputs_.result;
    using Variant = MerovinButton::Variant;
    QList<QWidget*> rows;
    if (knownMemberId_) {
        rows << actionRow(QStringLiteral("scan-action-member"),
                          {texts->member(), Variant::secondary, QStringLiteral("person"), false, !isProcessing_},
                          [this] { viewMemberDetails(); });
    }
    if (isEmployeePass_) {
        // The three staff states share one key because at most one of them shows at a time. While
        // a record is being written the button is busy and has no action, so a second press does
        // nothing.
        const QString key = QStringLiteral("scan-action-staff");
        if (isEmployeeProcessing_) {
            rows << actionRow(key, {texts->processing(), Variant::primary, QString(), true, false}, {});
        } else if (hasActiveSession_) {
            rows << actionRow(key, {texts->checkOut(), Variant::primary, QStringLiteral("logout"), false, true},
                              [this] { scope_.start([this] { return handleEmployeeCheckOut(); }); });
        } else {
            rows << actionRow(key, {texts->checkIn(), Variant::primary, QStringLiteral("login"), false, true},
                              [this] { scope_.start([this] { return handleEmployeeCheckIn(); }); });
        }
    }
    const ScanLoyaltyOffer offer = loyaltyOffer();
    const ScanActionRights rights = services_.rights ? services_.rights() : ScanActionRights{};
    if (offer.stamps && rights.changeLoyalty) {
        rows << actionRow(
            QStringLiteral("scan-action-stamps"),
            {texts->stamps(), Variant::secondary, QStringLiteral("loyalty"), false, !isEmployeeProcessing_},
            [this] { scope_.start([this] { return openLoyalty(true); }); });
    }
    if (offer.points && rights.changeLoyalty) {
        rows << actionRow(QStringLiteral("scan-action-points"),
                          {texts->points(), Variant::secondary, QStringLiteral("stars"), false, !isEmployeeProcessing_},
                          [this] { scope_.start([this] { return openLoyalty(false); }); });
    }
    // Renewing or unfreezing is left for passes without a loyalty offer, and needs the edit right,
    // an active template and an id that is not empty. isFrozen() then picks one of the two, so
    // they do not appear together.
    const bool renewOrUnfreeze = rights.editPass && !isEmployeePass_ && result.inActiveTemplateSet && !offer.stamps &&
                                 !offer.points && result.passId && !result.passId->isEmpty();
    if (renewOrUnfreeze) {
        if (isFrozen()) {
            const bool busy = isProcessing_ || isEmployeeProcessing_;
            rows << actionRow(QStringLiteral("scan-action-unfreeze"),
                              {busy ? texts->processing() : texts->unfreeze(), Variant::primary,
                               busy ? QString() : QStringLiteral("ac_unit"), busy, !busy},
                              [this] { scope_.start([this] { return showUnfreezePassDialog(); }); });
        } else {
            rows << actionRow(QStringLiteral("scan-action-renew"),
                              {isProcessing_ ? texts->processing() : texts->renew(), Variant::primary,
                               isProcessing_ ? QString() : QStringLiteral("autorenew"), isProcessing_, !isProcessing_},
                              [this] { scope_.start([this] { return showRenewPassDialog(); }); });
        }
    }
    return rows;
}

void ScanResultDialog::showInfoBar(bool success, const QString& title, const QString& text)
{
    // The window the dialog was opened from is preferred, because the toast should remain when the
    // sheet is gone. The dialog's own window is the fallback.
    QWidget* context = toastContext_ ? toastContext_.data() : window();
    MerovinToastOptions options;
    options.title = title;
    options.tone = success ? MerovinToastTone::success : MerovinToastTone::error;
    showMerovinToast(context, text, options);
}

bool ScanResultDialog::autoEmployeeCheckInOut() const
{
    return services_.preferences &&
           services_.preferences->getBool(QStringLiteral("autoEmployeeCheckInOut")).value_or(false);
}

// Looks up whether the member is checked in, which decides between the check-in and the check-out
// button. With the automatic preference on, it then performs the opposite step right away.
QCoro::Task<> ScanResultDialog::checkActiveEmployeeSession()
{
    if (!services_.hasActiveStaffSession || !inputs_.result.memberId) {
        co_return;
    }
    // Notes the count of staff actions before the wait. If someone checks in meanwhile, the count
    // goes from 0 to 1, the late answer describes the time before that, and it is dropped instead
    // of overwriting the newer state.
    const int asked = staffActions_;
    const bool active = co_await services_.hasActiveStaffSession(*inputs_.result.memberId);
    if (!isShown() || staffActions_ != asked) {
        co_return;
    }
    hasActiveSession_ = active;
    showState();
    // A repeated tap is left out, since it would turn the check-in of the first tap straight into
    // a check-out.
    if (autoEmployeeCheckInOut() && isShown() && !inputs_.isRepeat) {
        if (hasActiveSession_) {
            co_await handleEmployeeCheckOut();
        } else {
            co_await handleEmployeeCheckIn();
        }
    }
}

QCoro::Task<> ScanResultDialog::handleEmployeeCheckIn()
{
    if (!inputs_.result.memberId || !isShown() || !services_.recordStaffCheckIn) {
        co_return;
    }
    const AppLocalizations* texts = catalogue();
    const QString memberId = *inputs_.result.memberId;
    // Copied together with the member id, so the write below does not need the dialog, which may
    // be gone by then.
    const auto record = services_.recordStaffCheckIn;
    // Counted before the first wait, so a session lookup still on its way finds its answer
    // outdated.
    ++staffActions_;
    isEmployeeProcessing_ = true;
    showState();
    std::optional<StaffLocation> location;
    if (auto first = services_.firstLocation) {
        try {
            location = co_await first();
        } catch (const std::exception&) {
            // The location is optional: when it cannot be had, the check-in is recorded without
            // one.
            location.reset();
        }
    }
    std::optional<QString> failure;
    try {
        // Written in the application's scope: the record is kept when the dialog closes first.
        auto write = [record, location, memberId] { return record(location, memberId); };
        QCoro::Task<> writing = TaskScope::application().run(std::move(write));
        co_await std::move(writing);
    } catch (const std::exception& error) {
        failure = friendlyErrorMessage(error, *texts);
    }
    // From here on it is about the display. If the dialog has closed, the record still stands, and
    // neither a success nor an error is shown.
    if (!isShown()) {
        co_return;
    }
    isEmployeeProcessing_ = false;
    if (!failure) {
        hasActiveSession_ = true;
        showState();
        showInfoBar(true, texts->employeeCheckIn(), texts->successfullyCheckedInAsEmployee());
    } else {
        showState();
        showInfoBar(false, texts->error(), (texts->failedToCheckIn()) + QStringLiteral(": ") + *failure);
    }
}

// Works like the check-in with a question before it, which is skipped when the preference for
// automatic check-in and check-out is on.
QCoro::Task<> ScanResultDialog::handleEmployeeCheckOut()
{
    if (!inputs_.result.memberId || !isShown() || !services_.recordStaffCheckOut) {
        co_return;
    }
    const AppLocalizations* texts = catalogue();
    const QString memberId = *inputs_.result.memberId;
    if (!autoEmployeeCheckInOut()) {
        const bool confirmed = co_await EmployeeCheckoutDialog::ask(this, texts);
        if (!confirmed) {
            co_return;
        }
    }
    // The dialog may have closed while the question was open, so this is asked before anything is
    // recorded.
    if (!isShown()) {
        co_return;
    }
    // Counted after the confirmation, so a cancelled question does not discard a session lookup
    // that is still running.
    ++staffActions_;
    isEmployeeProcessing_ = true;
    showState();
    std::optional<QString> failure;
    try {
        const auto record = services_.recordStaffCheckOut;
        auto write = [record, memberId] { return record(memberId); };
        QCoro::Task<> writing = TaskScope::application().run(std::move(write));
        co_await std::move(writing);
    } catch (const std::exception& error) {
        failure = friendlyErrorMessage(error, *texts);
    }
    if (!isShown()) {
        co_return;
    }
    isEmployeeProcessing_ = false;
    // After a failure the session counts as still active, and the button offers the check-out
    // again.
    if (!failure) {
        hasActiveSession_ = false;
    }
    showState();
    // The toast waits for the frame that shows the new button. The dialog can close in between, so
    // isShown() is asked once more.
    runAfterNextFrame(this, [this, failure, texts] {
        if (!isShown()) {
            return;
        }
        if (!failure) {
            showInfoBar(true, texts->employeeCheckOut(), texts->successfullyCheckedOutAsEmployee());
        } else {
            showInfoBar(false, texts->error(), (texts->failedToCheckOut()) + QStringLiteral(": ") + *failure);
        }
    });
}

void ScanResultDialog::viewMemberDetails()
{
    const AppLocalizations* texts = catalogue();
    // The button appears for an id that is not empty, but an id of blanks gets this far. It is
    // answered with an error, and the dialog stays open.
    if (!knownMemberId_ || knownMemberId_->trimmed().isEmpty()) {
        showInfoBar(false, texts->memberError(), texts->memberIdMissing());
        return;
    }
    const QString location = QStringLiteral("/members/") + *knownMemberId_;
    // The callback and the window are taken out before the dialog closes, and the later step is
    // tied to that window and not to the dialog, so it still runs after the sheet is gone. Without
    // the window the dialog closes and nothing is opened.
    auto navigate = services_.navigate;
    QPointer<QWidget> context = toastContext_;
    closeDialog();
    if (navigate && context) {
        runAfterNextFrame(context, [navigate, location] { navigate(location); });
    }
}

QCoro::Task<> ScanResultDialog::showRenewPassDialog()
{
    // The success callback goes to another dialog and may run after this one is destroyed, so it
    // holds a guarded pointer and copies of the texts instead of a bare this.
    QPointer<ScanResultDialog> self(this);
    const AppLocalizations* texts = catalogue();
    if (!inputs_.result.passId) {
        showInfoBar(false, texts->error(), texts->passIdMissing());
        co_return;
    }
    if (!services_.openRenewDialog) {
        co_return;
    }
    // Built from detailRows_ and not from the scanned result, so a visit already added to the
    // arrivals count is part of what the renew dialog starts with.
    firestore::Map input = renewalInputOf(inputs_.result, detailRows_, knownMemberId_);
    auto onPassChanged = inputs_.onPassChanged;
    const QString success = texts->success();
    const QString renewed = texts->passRenewed();
    std::function<void()> onRenewed = [self, onPassChanged, success, renewed] {
        // Told in either case, because the pass has changed even if this dialog is gone; the toast
        // and the closing are for a dialog still on screen.
        if (onPassChanged) {
            onPassChanged();
        }
        if (self && self->isShown()) {
            self->showInfoBar(true, success, renewed);
            self->closeDialog();
        }
    };
    co_await services_.openRenewDialog(this, std::move(input), std::move(onRenewed));
}

// Asks first, then unfreezes the pass. On success the dialog closes with a toast; on failure it
// stays open with its button enabled again, so the user can try once more.
QCoro::Task<> ScanResultDialog::showUnfreezePassDialog()
{
    const AppLocalizations* texts = catalogue();
    if (!inputs_.result.passId) {
        showInfoBar(false, texts->error(), texts->passIdNotAvailable());
        co_return;
    }
    if (!services_.unfreezePass) {
        co_return;
    }
    const QString passId = *inputs_.result.passId;
    // The texts are copied so that the builder holds no reference to the catalogue or to this
    // dialog.
    const QString title = texts->unfreezePass();
    const QString message = texts->unfreezePassConfirmation();
    const QString confirm = texts->unfreeze();
    const QString cancel = texts->cancel();
    const MerovinSheetBuilder builder = [title, message, confirm, cancel]() -> QWidget* {
        auto* holder = new QWidget;
        MerovinFormSheetData data;
        data.title = title;
        data.icon = MerovinIcon::rounded(QStringLiteral("ac_unit"));
        data.body = new MerovinText(message, merovinFont(MerovinFontRole::body), palette::color(palette::kLight), 0);
        auto* no = MerovinButton::secondary(cancel, {});
        auto* yes = new MerovinButton(confirm, {});
        no->setObjectName(QStringLiteral("unfreeze-cancel"));
        yes->setObjectName(QStringLiteral("unfreeze-confirm"));
        data.actions = {no, yes};
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new MerovinFormSheet(data));
        no->setOnPressed([holder] { closeMerovinSheetWith(holder, false); });
        yes->setOnPressed([holder] { closeMerovinSheetWith(holder, true); });
        return holder;
    };
    QCoro::Task<bool> asking = merovinSheetFlag(showMerovinSheet<bool>(this, builder));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !isShown()) {
        co_return;
    }
    // Set after the confirmation, so the button turns busy for the write and not while the
    // question is open.
    isProcessing_ = true;
    showState();
    std::optional<QString> failure;
    std::optional<QString> notice;
    try {
        // In the application's scope: the pass is unfrozen, and its answer forgotten, when the dialog closes first.
        auto write = [unfreeze = services_.unfreezePass, onPassChanged = inputs_.onPassChanged,
                      passId]() -> QCoro::Task<std::optional<QString>> {
            QCoro::Task<std::optional<QString>> unfreezing = unfreeze(passId);
            const std::optional<QString> unsaved = co_await std::move(unfreezing);
            if (onPassChanged) {
                onPassChanged();
            }
            co_return unsaved;
        };
        QCoro::Task<std::optional<QString>> writing = TaskScope::application().run(std::move(write));
        notice = co_await std::move(writing);
    } catch (const std::exception& error) {
        failure = friendlyErrorMessage(error, *texts);
    }
    if (!failure) {
        if (isShown()) {
            QWidget* context = toastContext_ ? toastContext_.data() : window();
            MerovinToastOptions options;
            // A returned text means the pass was unfrozen with something to tell: it becomes the
            // body of a warning, under the success text as title. Without it the success text
            // itself is the body.
            options.title = notice ? texts->passUnfrozenSuccess() : texts->success();
            options.tone = notice ? MerovinToastTone::warning : MerovinToastTone::success;
            showMerovinToast(context, notice.value_or(texts->passUnfrozenSuccess()), options);
            closeDialog();
        }
        // isProcessing_ stays set on this path, as the dialog is closing and its button should not
        // come back to life.
        co_return;
    }
    if (isShown()) {
        isProcessing_ = false;
        showState();
        showInfoBar(false, texts->error(), (texts->failedToUnfreezePass()) + QStringLiteral(": ") + *failure);
    }
}

// One path for both loyalty dialogs. Stamps also need the pass template; points do without it.
QCoro::Task<> ScanResultDialog::openLoyalty(bool stamps)
{
    const auto& open = stamps ? services_.openStamps : services_.openPoints;
    if (!open || !inputs_.result.templateRecord || (stamps && !inputs_.result.passTemplate)) {
        co_return;
    }
    // Starts from the current pass, so a second visit to the dialog builds on the update of the
    // first. The id is added from the result when the map lacks it, and an id already there is
    // kept.
    firestore::Map pass = currentPassData_.value_or(firestore::Map());
    if (!pass.contains("id") && inputs_.result.passId) {
        pass.set("id", inputs_.result.passId->toStdString());
    }
    const std::optional<firestore::Map> updated = co_await open(this, std::move(pass), inputs_.result);
    // No map means nothing was changed, and the dialog stays as it is.
    if (updated) {
        applyPassUpdate(*updated);
    }
}

// The listener gets the new pass even if the dialog is closing, and gets it first, because the map
// is moved into the member afterwards. The refresh then brings balance, loyalty rows and offers in
// line with it.
void ScanResultDialog::applyPassUpdate(firestore::Map pass)
{
    if (inputs_.onPassUpdated) {
        inputs_.onPassUpdated(pass);
    }
    if (isShown()) {
        currentPassData_ = std::move(pass);
        showState();
    }
}

// While the dialog is being constructed it has no place in the widget tree and may find no
// catalogue there, so one for the app's locale is loaded and kept. start() compares locale names
// and shows the state again when the catalogue found in place is of another language.
const AppLocalizations* ScanResultDialog::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

} // namespace merovin
