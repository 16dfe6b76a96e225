/*
 * Shows a poster preview with its location picker, design cards and export actions, and keeps them
 * in step through refresh(). Choices, location changes, a loaded logo and the start and end of an
 * export all update members first and then call refresh(), which recomputes the location, redraws
 * the preview and rebuilds both rows. Sharing and printing go through run(), which captures the
 * preview, and end in finish(). The busy_ flag spans that whole path, including the wait for the
 * print callback.
 */
#include "app/screens/enroll/enroll_qr_panel.h"

#include "app/design/theme/enroll_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/enroll_texts.h"
#include "app/l10n/texts/link_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/locations_provider.h"
#include "app/screens/enroll/enroll_card_border.h"
#include "app/screens/enroll/poster_print_sink.h"
#include "app/widgets/enroll_qr/enroll_qr_poster_view.h"
#include "app/widgets/enroll_qr/enroll_resources.h"
#include "platform/async/scope_link.h"
#include "platform/files/owner_only.h"
#include "platform/os/share_sheet.h"
#include "platform/pdf/a4_image_pdf.h"
#include "platform/prefs/preferences.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace merovin {

namespace {

// In points, for placing the image on the PDF page; the pixel size of the capture comes from
// exportWidth instead.
constexpr double kPrintImageWidthPt = 428.6;

QString designLabel(const AppLocalizations& t, EnrollQrDesign design)
{
    switch (design) {
    case EnrollQrDesign::pass:
        return texts::enrollQrDesignPass(t);
    case EnrollQrDesign::signUp:
        return texts::enrollQrDesignSignUp(t);
    case EnrollQrDesign::minimal:
        return texts::enrollQrDesignMinimal(t);
    case EnrollQrDesign::bold:
        return texts::enrollQrDesignBold(t);
    }
    // Reached only by a value outside the four cases; it gives an empty label.
    return {};
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An encoding failure is thrown rather than returned as empty bytes, so run() can end the
    // export as failed.
    if (!image.save(&buffer, "PNG")) {
        throw PdfBuildError("the poster image could not be encoded");
    }
    return bytes;
}

// A failed write leaves the design unremembered; nothing else depends on it.
QCoro::Task<> writeDesign(std::shared_ptr<Preferences> prefs, QString key, QString value)
{
    try {
        co_await prefs->setString(key, value);
    } catch (const std::exception&) {
    }
}

MerovinToastOptions toneOf(MerovinToastTone tone)
{
    MerovinToastOptions options;
    options.tone = tone;
    return options;
}

} // namespace

// The brand is built from the members, not from the parameters, which have been moved from by
// then. This relies on record_ and services_ being declared before base_.
EnrollQrPanel::EnrollQrPanel(TemplateRecord record, EnrollHubServices services, QWidget* parent)
    : QWidget(parent), record_(std::move(record)), services_(std::move(services)),
      base_(EnrollQrBrand::fromTemplate(record_, services_.enrollHost))
{
    setObjectName(QStringLiteral("enroll-qr-panel"));
    ensureEnrollResources();
    const ScreenTexts t(nullptr);
    if (services_.preferences) {
        const std::optional<QString> stored = services_.preferences->getString(prefsKey());
        // With nothing stored, or a name that matches no design, design_ keeps its default. This
        // runs before the first refresh(), so the remembered card appears as chosen at once,
        // without a fade.
        if (const auto named = stored ? enrollQrDesignNamed(*stored) : std::nullopt) {
            design_ = *named;
        }
    }
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    layout_->setSpacing(kEnrollMetrics.sectionSpacing);
    // An empty placeholder that marks the row's position. rebuildLocationRow() swaps the real row
    // in with replaceWidget(), which needs a widget already in the layout; designRow_ works the
    // same way.
    locationRow_ = new QWidget();
    layout_->addWidget(locationRow_);
    preview_ = new EnrollQrPosterView(brand(), design_, posterTexts(), kEnrollMetrics.posterRadius);
    preview_->setObjectName(QStringLiteral("enroll-qr-preview"));
    preview_->setFixedSize(kEnrollMetrics.posterMaxWidth, preview_->heightForWidth(kEnrollMetrics.posterMaxWidth));
    layout_->addWidget(preview_, 0, Qt::AlignHCenter);
    designRow_ = new QWidget();
    layout_->addWidget(designRow_);

    auto* actions = new QWidget();
    auto* actionLine = new QHBoxLayout(actions);
    actionLine->setContentsMargins(QMargins());
    actionLine->setSpacing(kEnrollMetrics.actionGap);
    QPointer<EnrollQrPanel> self(this);
    shareButton_ = new MerovinButton(
        texts::share(*t),
        [self] {
            if (self) {
                self->share();
            }
        },
        MerovinButton::Variant::primary, MerovinButtonSize::regular, MerovinIcon::outlined("share"));
    shareButton_->setObjectName(QStringLiteral("enroll-qr-share"));
    shareButton_->setFixedHeight(kEnrollMetrics.actionHeight);
    printButton_ = MerovinButton::secondary(
        texts::print(*t),
        [self] {
            if (self) {
                self->print();
            }
        },
        MerovinButtonSize::regular, MerovinIcon::outlined("print"));
    printButton_->setObjectName(QStringLiteral("enroll-qr-print"));
    printButton_->setFixedHeight(kEnrollMetrics.actionHeight);
    actionLine->addWidget(shareButton_, 1);
    actionLine->addWidget(printButton_, 1);
    layout_->addWidget(actions);

    auto* link = new MerovinTapTarget();
    link->setObjectName(QStringLiteral("enroll-qr-copy"));
    auto* linkLine = new QHBoxLayout(link);
    linkLine->setContentsMargins(QMargins());
    linkLine->addWidget(new MerovinIconView(MerovinIcon::outlined("link"), kEnrollMetrics.infoIconSize,
                                            palette::color(palette::kSecondary)));
    linkText_ = new MerovinText(QString(), merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary));
    linkLine->addWidget(linkText_, 1);
    linkLine->addWidget(new MerovinText(texts::copyLink(*t), merovinFont(MerovinFontRole::captionStrong),
                                        palette::color(palette::kAccent)));
    link->setOnTap([self] {
        if (self) {
            self->copyLink();
        }
    });
    layout_->addWidget(link);
    layout_->addStretch(1);

    if (services_.locations != nullptr) {
        connect(services_.locations, &LocationsProvider::changed, this, [self] {
            if (self) {
                self->refresh();
            }
        });
        // Fetches only when the locations were not loaded before. The result arrives through the
        // changed signal connected above, not through this task.
        if (!services_.locations->hasLoaded()) {
            LocationsProvider* holder = services_.locations;
            scope_.start([holder] { return holder->fetchLocations(); });
        }
    }
    // Fills the rows, link text and preview now, so the poster is visible without a logo while the
    // image is still loading.
    refresh();
    // Only addresses beginning with "http" are loaded, which includes the "https" ones. Another
    // kind of logo value leaves logo_ null.
    if (base_.logoUrl && base_.logoUrl->startsWith(QLatin1String("http")) && services_.loadImage) {
        const auto load = [loader = services_.loadImage, url = *base_.logoUrl] { return loader(url); };
        scope_.start(load, [self](const QImage& image) {
            // A null image means the load failed; the poster then stays as it is.
            if (self && !image.isNull()) {
                self->logo_ = image;
                self->refresh();
            }
        });
    }
}

QString EnrollQrPanel::prefsKey() const
{
    // One key per template: id "t1" gives "enrollQrDesign:t1". A record without an id uses the
    // bare prefix.
    return QStringLiteral("enrollQrDesign:") + templateText(record_, "id").value_or(QString());
}

QString EnrollQrPanel::joinTitle() const
{
    const ScreenTexts t(nullptr);
    return base_.businessName.isEmpty() ? texts::enrollHubTitle(*t) : texts::enrollFormJoin(*t, base_.businessName);
}

EnrollPosterTexts EnrollQrPanel::posterTexts() const
{
    const ScreenTexts t(nullptr);
    return {texts::enrollQrScanToJoin(*t), enrollPosterHeading(base_, joinTitle(), everyCatalogue()),
            services_.enrollHost};
}

EnrollQrBrand EnrollQrPanel::brand() const
{
    // Derived anew on each call, so the preview, the cards and the link all follow the current
    // location_.
    return base_.atLocation(location_);
}

// Brings the widgets in line with the members. It replaces both rows, so pointers into them must
// not be kept across a call.
void EnrollQrPanel::refresh()
{
    std::vector<QString> ids;
    std::optional<QString> desk;
    if (services_.locations != nullptr) {
        for (const Location& location : services_.locations->locations()) {
            ids.push_back(location.id);
        }
        desk = services_.locations->currentLocationId();
    }
    // The previous location and the flag go in together: an empty location with the flag set is a
    // deliberate pick of no location, while without the flag nobody has picked yet.
    location_ = enrollPosterLocation(ids, desk, location_, locationChosen_);
    preview_->setPoster(brand(), design_, logo_);
    static_cast<MerovinText*>(linkText_)->setText(brand().link.mid(QStringLiteral("https://").size()));
    // While an export runs, the button gets an empty handler; the refresh() in finish() puts the
    // real one back.
    shareButton_->setOnPressed(busy_ ? std::function<void()>() : [self = QPointer<EnrollQrPanel>(this)] {
        if (self) {
            self->share();
        }
    });
    printButton_->setOnPressed(busy_ ? std::function<void()>() : [self = QPointer<EnrollQrPanel>(this)] {
        if (self) {
            self->print();
        }
    });
    rebuildLocationRow();
    rebuildDesignRow();
}

void EnrollQrPanel::rebuildLocationRow()
{
    const ScreenTexts t(nullptr);
    auto* row = new QWidget();
    const std::vector<Location> locations =
        services_.locations != nullptr ? services_.locations->locations() : std::vector<Location>{};
    // Three locations give no picker, four do. The else branch still supplies a widget, of zero
    // height, so the row keeps its place in the layout for the next swap.
    if (locations.size() > 3) {
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(QMargins());
        line->addWidget(new MerovinText(texts::enrollQrLocation(*t), merovinFont(MerovinFontRole::caption),
                                        palette::color(palette::kSecondary)));
        auto* picker = new QComboBox();
        picker->setObjectName(QStringLiteral("enroll-qr-location"));
        picker->setFont(merovinFont(MerovinFontRole::caption));
        picker->setStyleSheet(
            QStringLiteral("QComboBox { background: %1; color: %2; border: none; padding: %3px %4px; }"
                           "QComboBox QAbstractItemView { background: %1; color: %2; }")
                .arg(palette::color(palette::kSurface).name(), palette::color(palette::kWhite).name())
                .arg(kEnrollMetrics.pickerPaddingY)
                .arg(kEnrollMetrics.pickerPaddingX));
        // The first item carries an empty id, which the handler below turns into "no location".
        picker->addItem(texts::enrollQrAnyLocation(*t), QString());
        for (const Location& location : locations) {
            picker->addItem(location.name, location.id);
        }
        // Index 0 is the entry for no particular location. An id that is not among the items gives
        // -1, which leaves the box without a selection.
        picker->setCurrentIndex(location_ ? picker->findData(*location_) : 0);
        QPointer<EnrollQrPanel> self(this);
        // The activated signal comes from the user's choice and not from setCurrentIndex(), so
        // filling the picker does not call chooseLocation() and start another rebuild.
        connect(picker, &QComboBox::activated, this, [self, picker](int index) {
            if (self) {
                const QString id = picker->itemData(index).toString();
                self->chooseLocation(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
            }
        });
        line->addWidget(picker, 1);
    } else {
        row->setFixedHeight(0);
    }
    layout_->replaceWidget(locationRow_, row);
    // The old row may hold the picker whose signal led to this rebuild, so it has to survive until
    // that handler has returned.
    locationRow_->deleteLater();
    locationRow_ = row;
    // A widget added to a parent that is already visible stays hidden until it is shown.
    row->show();
}

void EnrollQrPanel::rebuildDesignRow()
{
    const ScreenTexts t(nullptr);
    auto* row = new QWidget();
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(QMargins());
    line->setSpacing(kEnrollMetrics.designCardGap);
    QPointer<EnrollQrPanel> self(this);
    for (const EnrollQrDesign design : kEnrollQrDesigns) {
        const bool chosen = design == design_;
        auto* card = new MerovinTapTarget();
        card->setObjectName(QStringLiteral("enroll-qr-design-") + enrollQrDesignName(design));
        card->setProperty("chosen", chosen);
        auto* column = new QVBoxLayout(card);
        const int pad = kEnrollMetrics.designCardPadding;
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(kEnrollMetrics.rowSpacing / 2);
        auto* frame = new MerovinTapTarget();
        frame->setObjectName(QStringLiteral("enroll-qr-design-frame-") + enrollQrDesignName(design));
        frame->setRadius(kEnrollMetrics.designCardRadius);
        // Compares with the design shown by the previous build. Going from pass to bold, the pass
        // card has wasChosen true and chosen false and fades out, the bold card does the reverse,
        // and the other two get no animation. On the first build shownDesign_ is empty, so nothing
        // fades.
        const bool wasChosen = shownDesign_ ? *shownDesign_ == design : chosen;
        const EnrollCardBorder start = enrollCardBorder(wasChosen);
        frame->setBorder(start.color, start.width);
        if (wasChosen != chosen) {
            // Owned by the frame, so a rebuild in mid-fade removes the animation with its card.
            // The new card is then drawn with its final border at once.
            auto* fade = new QVariantAnimation(frame);
            fade->setDuration(kEnrollCardBorderMs);
            fade->setStartValue(0.0);
            fade->setEndValue(1.0);
            QObject::connect(fade, &QVariantAnimation::valueChanged, frame,
                             [frame, wasChosen, chosen](const QVariant& t) {
                                 const EnrollCardBorder now = enrollCardBorderBetween(wasChosen, chosen, t.toDouble());
                                 frame->setBorder(now.color, now.width);
                             });
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(pad, pad, pad, pad);
        // The corner radius is reduced by the padding so that the poster's corners run parallel to
        // those of the frame around it.
        auto* mini = new EnrollQrPosterView(brand(), design, posterTexts(), kEnrollMetrics.designCardRadius - pad);
        // The constructor takes no logo, so it is handed over here.
        mini->setPoster(brand(), design, logo_);
        // The poster, the frame and the name let mouse events through, so a press on them reaches
        // the card, which holds the tap handler.
        mini->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(mini);
        column->addWidget(frame);
        auto* name = new MerovinText(designLabel(*t, design),
                                     merovinFont(chosen ? kEnrollMetrics.chosenDesignName : kEnrollMetrics.designName),
                                     palette::color(chosen ? palette::kWhite : palette::kSecondary));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(name, 0, Qt::AlignHCenter);
        card->setOnTap([self, design] {
            if (self) {
                self->choose(design);
            }
        });
        line->addWidget(card, 1);
    }
    // Set only after the loop has compared against the old value. A later rebuild for another
    // reason, such as new locations, then starts no fade.
    shownDesign_ = design_;
    layout_->replaceWidget(designRow_, row);
    designRow_->deleteLater();
    designRow_ = row;
    row->show();
}

void EnrollQrPanel::choose(EnrollQrDesign design)
{
    // Set before refresh(), which reads design_ for both the preview and the cards.
    design_ = design;
    refresh();
    if (services_.preferences) {
        std::shared_ptr<Preferences> prefs = services_.preferences;
        const QString key = prefsKey();
        const QString value = enrollQrDesignName(design);
        const auto write = [prefs, key, value] { return writeDesign(prefs, key, value); };
        // Runs in the application's scope, not in scope_, so the write is not tied to this panel,
        // which the hub may replace at any moment.
        TaskScope::application().start(write);
    }
}

void EnrollQrPanel::chooseLocation(const std::optional<QString>& locationId)
{
    location_ = locationId;
    // Stays set from here on, even when the pick was "no location", so refresh() can pass on that
    // the user has decided.
    locationChosen_ = true;
    refresh();
}

void EnrollQrPanel::copyLink()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(brand().link);
    }
    const ScreenTexts t(nullptr);
    showMerovinToast(this, texts::linkCopied(*t));
}

void EnrollQrPanel::share()
{
    run(Action::share);
}

void EnrollQrPanel::print()
{
    run(Action::print);
}

void EnrollQrPanel::run(Action action)
{
    // The buttons lose their handlers during an export, but share() and print() are public and can
    // be called directly, so the check is needed here too.
    if (busy_) {
        return;
    }
    busy_ = true;
    refresh();
    // Taken once, so the file name and the shared link come from the same brand.
    const EnrollQrBrand used = brand();
    const QString base = enrollPosterFileBase(used.businessName);
    try {
        const QImage image = preview_->capture(kEnrollMetrics.exportWidth);
        const QByteArray png = pngBytes(image);
        if (action == Action::print) {
            if (!services_.print) {
                throw PdfBuildError("no printing on this desk");
            }
            const QByteArray pdf = a4ImagePdf(image, kPrintImageWidthPt);
            QPointer<EnrollQrPanel> self(this);
            // The outcome comes through a callback, so this branch returns with busy_ still set
            // and finish() clears it later. The weak pointer covers a panel that was deleted while
            // printing was under way.
            services_.print->print(pdf, base, this, [self](std::optional<QString> failure) {
                if (self) {
                    self->finish(failure);
                }
            });
            return;
        }
        if (!ensureOwnerOnlyFolder(services_.exportFolder)) {
            throw PdfBuildError("the export folder could not be made private");
        }
        // The name depends only on the business name, so a second export for the same business
        // overwrites the first file.
        const QString path = QDir(services_.exportFolder).filePath(base + QStringLiteral(".png"));
        QFile file(path);
        // A short write counts as a failure, and flush() brings out errors that buffering would
        // otherwise hide until the file is closed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size() || !file.flush()) {
            throw PdfBuildError("the poster file could not be written");
        }
        file.close();
        // The button's rectangle in screen coordinates, as the anchor for the share sheet. The
        // qualified call selects QWidget's size even if the button class has a member of that
        // name.
        const QRect origin(shareButton_->mapToGlobal(QPoint(0, 0)), shareButton_->QWidget::size());
        // Without a share service the expression is false, which leads to the same "saved" message
        // as a sheet that did not open.
        const bool shown =
            services_.share && services_.share->share(path, QStringLiteral("image/png"), used.link, origin);
        if (!shown) {
            // The poster is saved all the same: say where, rather than report a failure.
            qCDebug(lcTemplates) << "no share sheet opened for the saved poster";
            const ScreenTexts t(nullptr);
            showMerovinToast(this, texts::enrollQrPosterSaved(*t, QDir::toNativeSeparators(path)));
        }
        finish(std::nullopt);
    } catch (const std::exception& error) {
        // Failures leave through finish() as well; otherwise busy_ would stay set and block later
        // exports.
        finish(QString::fromUtf8(error.what()));
    }
}

void EnrollQrPanel::finish(const std::optional<QString>& failure)
{
    if (failure) {
        // The detailed reason goes to the log only; the user sees a general message.
        qCDebug(lcTemplates) << "export failed:" << *failure;
        const ScreenTexts t(nullptr);
        showMerovinToast(this, texts::somethingWentWrong(*t), toneOf(MerovinToastTone::error));
    }
    // Cleared before refresh(), which reads it to decide whether the buttons get their handlers
    // back.
    busy_ = false;
    refresh();
    // Emitted last, so a listener finds the panel idle and may start another export straight away.
    emit exportFinished();
}

} // namespace merovin
