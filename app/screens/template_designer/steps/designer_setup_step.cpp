/*
 * Builds a form step from four rows of picture cards, each card pairing an edit of the draft with
 * a test that tells whether a draft already has that choice. The constructor fills choices_
 * through addCards(), and refresh() runs the tests again to mark the cards. A press here marks
 * nothing by itself: it reports a changed draft through the base class, and the marks follow when
 * showDraft() hands a draft back. The unlock note is shown or hidden from that same draft.
 */
#include "app/screens/template_designer/steps/designer_setup_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/info_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/controls/designer_visual_card.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/widgets/wizard_visuals/barcode_pictogram.h"
#include "app/widgets/wizard_visuals/loyalty_subtype_pictogram.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

DesignerSetupStep::DesignerSetupStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent)
{
    const ScreenTexts texts(this);
    addTitle(texts::wizardSetupTitle(*texts), texts::wizardSetupSubtitle(*texts));
    // The test holds its own copy of the value, since it is stored in choices_ and called long
    // after this constructor has returned.
    const auto subtype = [](LoyaltySubtype value) {
        return std::function<bool(const TemplateDraft&)>(
            [value](const TemplateDraft& d) { return d.subtype == value; });
    };
    // Each call makes a new widget, because a widget can sit in one place only. The fixed width is
    // the one the barcode pictures use too, so both rows have pictures of equal width.
    const auto pictogram = [](LoyaltySubtype value) {
        auto* visual = new LoyaltySubtypePictogram(value);
        visual->setFixedWidth(kDesignerMetrics.pictogramWidth);
        return visual;
    };
    addSectionTo(column(), texts::loyaltyType(*texts));
    // Each edit names one field and leaves the others at the defaults of TemplateDraftEdit. The
    // value in the edit and the value in the test must agree, or a pressed card would not be
    // marked by the draft it produced.
    addCards({
        {"designer-subtype-points",
         texts::points(*texts),
         pictogram(LoyaltySubtype::points),
         {.subtype = LoyaltySubtype::points},
         subtype(LoyaltySubtype::points)},
        {"designer-subtype-stamps",
         texts::stamps(*texts),
         pictogram(LoyaltySubtype::stamps),
         {.subtype = LoyaltySubtype::stamps},
         subtype(LoyaltySubtype::stamps)},
        {"designer-subtype-both",
         texts::loyaltyBoth(*texts),
         pictogram(LoyaltySubtype::both),
         {.subtype = LoyaltySubtype::both},
         subtype(LoyaltySubtype::both)},
    });
    const auto code = [](const QString& value) {
        auto* visual = new BarcodePictogram(value, kDesignerMetrics.barcodePictogram);
        visual->setFixedWidth(kDesignerMetrics.pictogramWidth);
        return visual;
    };
    // The comparison is on the exact string. A draft with "code128" marks the second card and
    // clears the first; a draft with any other string than these two leaves both unmarked.
    const auto barcode = [](const QString& value) {
        return std::function<bool(const TemplateDraft&)>(
            [value](const TemplateDraft& d) { return d.barcodeType == value; });
    };
    addSectionTo(column(), texts::barcodeTypeLabel(*texts));
    addCards({
        {"designer-barcode-qrcode",
         texts::barcodeQrCode(*texts),
         code(QStringLiteral("qrcode")),
         {.barcodeType = QStringLiteral("qrcode")},
         barcode(QStringLiteral("qrcode"))},
        {"designer-barcode-code128",
         texts::barcodeCode128(*texts),
         code(QStringLiteral("code128")),
         {.barcodeType = QStringLiteral("code128")},
         barcode(QStringLiteral("code128"))},
    });
    const auto sharing = [](const QString& value) {
        return std::function<bool(const TemplateDraft&)>(
            [value](const TemplateDraft& d) { return d.cardSharing == value; });
    };
    const int tile = kDesignerMetrics.iconTile;
    // The information text is the body, a blank line, then the two "fixed after creation" texts
    // joined as one passage by a full stop and a space.
    addSectionTo(column(), texts::whoCanHold(*texts),
                 texts::infoBodyWhoCanHold(*texts) + QStringLiteral("\n\n") + texts::fixedAfterCreation(*texts) +
                     QStringLiteral(". ") + texts::fixedAfterCreationNote(*texts));
    addCards({
        {"designer-sharing-multiple",
         texts::sharingAnyCustomer(*texts),
         new DesignerIconTile(QStringLiteral("groups"), tile),
         {.cardSharing = QStringLiteral("MULTIPLE_HOLDERS")},
         sharing(QStringLiteral("MULTIPLE_HOLDERS"))},
        {"designer-sharing-one",
         texts::sharingOnePerson(*texts),
         new DesignerIconTile(QStringLiteral("person"), tile),
         {.cardSharing = QStringLiteral("ONE_USER_ALL_DEVICES")},
         sharing(QStringLiteral("ONE_USER_ALL_DEVICES"))},
    });
    addSectionTo(column(), texts::passAccess(*texts), texts::infoBodyPassAccess(*texts));
    // The two tests are opposites, so exactly one card of this row is marked for any draft, unlike
    // the rows above that compare against listed values.
    addCards({
        {"designer-access-open",
         texts::accessOpen(*texts),
         new DesignerIconTile(QStringLiteral("lock_open"), tile),
         {.requireAuthentication = false},
         [](const TemplateDraft& d) { return !d.requireAuthentication; }},
        {"designer-access-unlock",
         texts::accessRequireUnlock(*texts),
         new DesignerIconTile(QStringLiteral("lock"), tile),
         {.requireAuthentication = true},
         [](const TemplateDraft& d) { return d.requireAuthentication; }},
    });
    // Made without a parent and adopted when it is added to the column below. It has to exist
    // before refresh() is called, which uses it without a null check.
    unlockNote_ = new QWidget();
    unlockNote_->setObjectName(QStringLiteral("designer-unlock-note"));
    auto* note = new QHBoxLayout(unlockNote_);
    note->setContentsMargins(QMargins());
    note->setSpacing(kDesignerMetrics.smallGap);
    const QColor amber = palette::color(palette::kWarning);
    note->addWidget(
        new MerovinIconView(MerovinIcon::rounded(QStringLiteral("warning")), kDesignerMetrics.noteIcon, amber), 0,
        Qt::AlignTop);
    note->addWidget(
        new MerovinText(texts::accessUnlockWarningSomePhones(*texts), merovinFont(MerovinFontRole::label), amber, 0),
        1);
    column()->addWidget(unlockNote_);
    column()->addStretch(1);
    // The first marking happens here and not in the base constructor, where refresh() is still
    // pure virtual and neither the cards nor the note exist.
    refresh();
}

// Gives the cards equal shares of the row and appends each with its test to choices_. The list
// grows over the calls: 3 loyalty, 2 barcode, 2 sharing and 2 access cards make 9 entries, which
// refresh() treats alike.
void DesignerSetupStep::addCards(const std::vector<std::tuple<QString, QString, QWidget*, TemplateDraftEdit,
                                                              std::function<bool(const TemplateDraft&)>>>& cards)
{
    auto* row = new QHBoxLayout();
    row->setSpacing(kDesignerMetrics.smallGap);
    for (const auto& [key, label, visual, edit, chosen] : cards) {
        // The tap handler outlives the list the caller passed as a temporary, so it keeps its own
        // copy of the edit.
        const TemplateDraftEdit change = edit;
        // draft() is read when the card is pressed, not when it is made, so the edit is applied on
        // top of the changes made since.
        auto* card = new DesignerVisualCard(visual, label, false, [this, change] { report(draft().copyWith(change)); });
        card->setObjectName(key);
        row->addWidget(card, 1);
        choices_.push_back({card, chosen});
    }
    column()->addLayout(row);
}

void DesignerSetupStep::refresh()
{
    const TemplateDraft& d = draft();
    // Every card is set, not just the newly chosen one, since this is also what clears the earlier
    // mark of its row.
    for (const Choice& choice : choices_) {
        choice.card->setSelected(choice.chosen(d));
    }
    unlockNote_->setVisible(d.requireAuthentication);
}

} // namespace merovin
