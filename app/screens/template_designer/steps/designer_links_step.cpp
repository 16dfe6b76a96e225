/*
 * Lets the user edit the list of links held in the draft. The input box previews the kind of the
 * typed text and adds it on Enter or by the button, while each row can change its link's kind or
 * delete it. These actions build a new list from the current draft and hand it to report; none of
 * them touches the rows directly. refresh then brings the rows in line with the draft, updating a
 * row in place through showKind where it can and building it with makeRow otherwise. Rows are tied
 * to their position in the list, not to the link they show.
 */
#include "app/screens/template_designer/steps/designer_links_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/link_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/link_type_detector.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace merovin {
namespace {

// The switch has no default: text leaves it by break and shares the final return with any value
// outside the listed cases, so a function result exists on every path. kindIcon is built the same
// way, and a new kind needs a case in both.
QString kindLabel(const AppLocalizations& texts, PassLinkKind kind)
{
    switch (kind) {
    case PassLinkKind::web:
        return texts::linkLabelWebsite(texts);
    case PassLinkKind::tel:
        return texts::linkLabelCall(texts);
    case PassLinkKind::mail:
        return texts::email(texts);
    case PassLinkKind::map:
        return texts::linkLabelDirections(texts);
    case PassLinkKind::text:
        break;
    }
    return texts::linkLabelInfo(texts);
}

MerovinIcon kindIcon(PassLinkKind kind)
{
    switch (kind) {
    case PassLinkKind::web:
        return MerovinIcon::rounded(QStringLiteral("public"));
    case PassLinkKind::tel:
        return MerovinIcon::rounded(QStringLiteral("phone"));
    case PassLinkKind::mail:
        return MerovinIcon::rounded(QStringLiteral("email"));
    case PassLinkKind::map:
        return MerovinIcon::rounded(QStringLiteral("place"));
    case PassLinkKind::text:
        break;
    }
    return MerovinIcon::rounded(QStringLiteral("info"));
}

// The order here is the order of the entries in each row's kind box, so web has index 0 and text
// index 4. A kind left out of this array could not be picked, and findData would give -1 for it,
// leaving the box without a selection.
constexpr PassLinkKind kKinds[] = {PassLinkKind::web, PassLinkKind::tel, PassLinkKind::mail, PassLinkKind::map,
                                   PassLinkKind::text};

} // namespace

DesignerLinksStep::DesignerLinksStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent),
      input_(new MerovinTextController(QString(), this)), rows_(new QVBoxLayout())
{
    const ScreenTexts texts(this);
    addTitle(texts::wizardLinksTitle(*texts), texts::wizardLinksSubtitle(*texts));
    auto* inputRow = new QHBoxLayout();
    inputRow->setSpacing(kDesignerMetrics.rowGap);
    MerovinTextFieldOptions options;
    options.controller = input_;
    options.placeholder = texts::addLinkHint(*texts);
    options.onSubmitted = [this](const QString&) { add(); };
    // The kind the typed text would be added as.
    detected_ = new MerovinIconView(kindIcon(PassLinkKind::text), kDesignerMetrics.linkIcon,
                                    palette::color(palette::kSecondary));
    detected_->setObjectName(QStringLiteral("link-input-kind"));
    // showDetected uses detected_ without a null check, so the icon has to exist before the field
    // receives this callback.
    options.onChanged = [this](const QString& text) { showDetected(text); };
    inputRow->addWidget(detected_);
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("link-input"));
    inputRow->addWidget(field, 1);
    auto* addButton = MerovinButton::secondary(
        texts::addLinkSemanticLabel(*texts), [this] { add(); }, MerovinButtonSize::regular,
        MerovinIcon::rounded("add"));
    addButton->setObjectName(QStringLiteral("link-add-button"));
    inputRow->addWidget(addButton);
    column()->addLayout(inputRow);
    rows_->setSpacing(kDesignerMetrics.smallGap);
    column()->addLayout(rows_);
    column()->addStretch(1);
    // The widgets and layouts must be in place before this call. A virtual call from the base
    // constructor would not reach this override, so the first fill happens here.
    refresh();
}

void DesignerLinksStep::add()
{
    // An unchanged list means that nothing was added. The typed text then stays in the box and no
    // report is sent.
    const std::vector<WizardLink> links = addWizardLink(draft().links, input_->text());
    if (links == draft().links) {
        return;
    }
    input_->setText(QString());
    // The preview is reset explicitly, so it does not depend on whether setText triggers the
    // field's onChanged.
    showDetected(QString());
    report(draft().copyWith({.links = links}));
}

void DesignerLinksStep::showDetected(const QString& text)
{
    // Input of blanks only counts as empty and never reaches the detector; three spaces give the
    // info sign.
    detected_->setIcon(kindIcon(text.trimmed().isEmpty() ? PassLinkKind::text : detectLinkType(text).kind));
}

void DesignerLinksStep::refresh()
{
    const std::vector<WizardLink>& links = draft().links;
    kept_.begin();
    QList<QWidget*> shown;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const WizardLink& link = links[i];
        // The key is the position. With links A, B and C, deleting A makes row 0 compare B with
        // the A it showed before, so showKind refuses because the values differ. If only the kind
        // of B changes, row 1 keeps its widgets. Both lambdas refer to locals of this loop pass
        // and must not be stored beyond it.
        shown << kept_.row(
            QStringLiteral("link-row-%1").arg(i), link, [&] { return makeRow(i, link); },
            [&](QWidget* row, const WizardLink& before) { return showKind(row, i, link, before); });
    }
    QWidget* box = kept_.box(QStringLiteral("link-rows"), Qt::Vertical, shown, QMargins(), kDesignerMetrics.smallGap);
    kept_.finish();
    // The box goes into the layout once; later passes find it there and skip this.
    if (rows_->indexOf(box) < 0) {
        rows_->addWidget(box);
    }
    // An empty list takes no place (and no gap) in the column.
    box->setVisible(!shown.isEmpty());
}

bool DesignerLinksStep::showKind(QWidget* row, std::size_t index, const WizardLink& link, const WizardLink& before)
{
    if (link.value != before.value) {
        return false;
    }
    // The children are found by the object names that makeRow gives them, including the index.
    // Renaming them in one place only would make the lookup fail, and this method would then
    // return false.
    auto* icon = row->findChild<MerovinIconView*>(QStringLiteral("link-icon-%1").arg(index));
    auto* kinds = row->findChild<QComboBox*>(QStringLiteral("link-kind-%1").arg(index));
    if (icon == nullptr || kinds == nullptr) {
        return false;
    }
    icon->setIcon(kindIcon(linkKindOf(link)));
    const QSignalBlocker quiet(kinds);
    // The entry is looked up by its stored kind, so the position in the box need not match the
    // enum's numeric value.
    kinds->setCurrentIndex(kinds->findData(static_cast<int>(linkKindOf(link))));
    return true;
}

QWidget* DesignerLinksStep::makeRow(std::size_t i, const WizardLink& link)
{
    const ScreenTexts texts(this);
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("link-row-%1").arg(i));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kDesignerMetrics.rowGap);
    auto* icon =
        new MerovinIconView(kindIcon(linkKindOf(link)), kDesignerMetrics.linkIcon, palette::color(palette::kAccent));
    icon->setObjectName(QStringLiteral("link-icon-%1").arg(i));
    layout->addWidget(icon);
    layout->addWidget(
        new MerovinText(link.value, merovinFont(MerovinFontRole::body), palette::color(palette::kWhite), 1), 1);
    auto* kinds = new QComboBox();
    kinds->setObjectName(QStringLiteral("link-kind-%1").arg(i));
    kinds->setFixedWidth(kDesignerMetrics.kindBoxWidth);
    for (PassLinkKind kind : kKinds) {
        kinds->addItem(merovinIconPixmap(kindIcon(kind), kDesignerMetrics.linkIcon, palette::color(palette::kLight)),
                       kindLabel(*texts.operator->(), kind), static_cast<int>(kind));
    }
    kinds->setCurrentIndex(kinds->findData(static_cast<int>(linkKindOf(link))));
    // activated fires for a choice by the user and not for setCurrentIndex, so filling or
    // refreshing the box reports nothing. The handler captures the position and reads the draft
    // when it runs, so a kept row works on the current list rather than on the one it was built
    // from.
    connect(kinds, &QComboBox::activated, this, [this, i, kinds](int index) {
        const auto kind = static_cast<PassLinkKind>(kinds->itemData(index).toInt());
        report(draft().copyWith({.links = setWizardLinkKind(draft().links, i, kind)}));
    });
    layout->addWidget(kinds);
    auto* remove = new MerovinIconButton(
        MerovinIcon::rounded("delete"), texts::linkDelete(*texts),
        [this, i] { report(draft().copyWith({.links = removeWizardLink(draft().links, i)})); }, true);
    remove->setObjectName(QStringLiteral("link-delete-%1").arg(i));
    layout->addWidget(remove);
    return row;
}

} // namespace merovin
