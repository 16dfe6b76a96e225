/*
 * Lets the user add, retype and remove the links of a pass, and wraps that editor in a titled
 * page. The editor works on its own copy of the list, and each edit computes a whole new list and
 * passes it to set(). That stores the list, puts off the redraw to the next turn of the event loop
 * and reports the list to the owner at once. refresh() then derives the rows from the stored list,
 * so no row holds state of its own.
 */
#include "app/screens/mobile/template_wizard/pages/links_step.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/link_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_gradient_button.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {
namespace {

QString kindIcon(PassLinkKind kind)
{
    // Without a default case, compilers can warn when a new kind is not handled. Plain text, and
    // any value outside the list, falls through to the info icon.
    switch (kind) {
    case PassLinkKind::web:
        return QStringLiteral("public");
    case PassLinkKind::tel:
        return QStringLiteral("phone");
    case PassLinkKind::mail:
        return QStringLiteral("mail");
    case PassLinkKind::map:
        return QStringLiteral("place");
    case PassLinkKind::text:
        break;
    }
    return QStringLiteral("info");
}

} // namespace

// The text controller is created once and belongs to the editor, not to the input field, so typed
// text does not depend on the add row staying the same widget.
LinkRowEditor::LinkRowEditor(std::vector<WizardLink> links, std::function<void(std::vector<WizardLink>)> onChanged,
                             QWidget* parent)
    : QWidget(parent), links_(std::move(links)), onChanged_(std::move(onChanged)),
      input_(new MerovinTextController(QString(), this)), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(QMargins());
    refresh();
}

void LinkRowEditor::refresh()
{
    kept_.begin();
    QList<QWidget*> rows;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const WizardLink& link = links_[i];
        // Rows are keyed by place and carry their link as the value. If A is removed from A, B,
        // link-row-0 now stands for B and link-row-1 is no longer asked for.
        rows << kept_.row(QStringLiteral("link-row-%1").arg(i), link, [&] { return makeRow(i, link); });
    }
    // The value is constant because the add row shows nothing that depends on the links.
    rows << kept_.row(QStringLiteral("link-add"), true, [this] { return makeAddRow(); });
    QWidget* box = kept_.box(QStringLiteral("links"), Qt::Vertical, rows, QMargins(), kWizardMetrics.gap);
    // The box can be the one already in the layout from an earlier refresh, so it is added only
    // when it is not there yet.
    if (column_->indexOf(box) < 0) {
        column_->addWidget(box);
    }
    kept_.finish();
}

QWidget* LinkRowEditor::makeAddRow()
{
    const ScreenTexts texts(this);
    auto* host = new QWidget();
    auto* addRow = new QHBoxLayout(host);
    addRow->setContentsMargins(QMargins());
    addRow->setSpacing(kWizardMetrics.gap);
    MerovinTextFieldOptions options;
    options.controller = input_;
    options.placeholder = texts::addLinkHint(*texts);
    options.onSubmitted = [this](const QString&) { add(); };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("link-input"));
    addRow->addWidget(field, 1);
    auto* button = new WizardGradientButton(QStringLiteral("+"), [this] { add(); });
    button->setObjectName(QStringLiteral("link-add-button"));
    button->setAccessibleName(texts::addLinkSemanticLabel(*texts));
    button->setFixedSize(kWizardMetrics.addButton, kWizardMetrics.addButton);
    addRow->addWidget(button);
    return host;
}

void LinkRowEditor::set(std::vector<WizardLink> links)
{
    links_ = std::move(links);
    // The tapped row may go: refresh once its click has finished.
    QTimer::singleShot(0, this, [this] { refresh(); });
    // Runs before the delayed refresh, so the owner hears of the change while the old rows are
    // still on screen. The callback must be set, as calling an empty std::function throws.
    onChanged_(links_);
}

// Shared by the field's submit and the + button. Blank input is ignored and left in the field;
// other text is passed on untrimmed, and the field is cleared once the new list has been stored
// and reported.
void LinkRowEditor::add()
{
    const QString text = input_->text();
    if (text.trimmed().isEmpty()) {
        return;
    }
    set(addWizardLink(links_, text));
    input_->setText(QString());
}

QWidget* LinkRowEditor::makeRow(std::size_t i, const WizardLink& link)
{
    const ScreenTexts texts(this);
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("link-row-%1").arg(i));
    row->setAttribute(Qt::WA_StyledBackground);
    // The selector names this row's id, so the background and rounding do not spread to the text
    // and chip inside it. The id must match the object name set above.
    row->setStyleSheet(QStringLiteral("#link-row-%1{background:%2;border-radius:%3px;}")
                           .arg(i)
                           .arg(palette::color(palette::kSurface).name())
                           .arg(kWizardMetrics.cardRadius));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kWizardMetrics.introGapSmall, kWizardMetrics.gap, kWizardMetrics.gap,
                               kWizardMetrics.gap);
    layout->setSpacing(kWizardMetrics.gap);
    layout->addWidget(new MerovinText(link.value, merovinFont(MerovinFontRole::body), palette::color(palette::kWhite)),
                      1);
    auto* chip = new MerovinTapTarget();
    chip->setObjectName(QStringLiteral("link-chip-%1").arg(i));
    chip->setFill(palette::color(wizard_colors::kTrack));
    chip->setRadius(kWizardMetrics.cardRadius);
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(kWizardMetrics.gap, kWizardMetrics.halfGap, kWizardMetrics.gap, kWizardMetrics.halfGap);
    chipRow->setSpacing(kWizardMetrics.halfGap);
    // The icon follows the kind worked out from the link, while the text beside it is the link's
    // own label.
    chipRow->addWidget(new MerovinIconView(MerovinIcon::outlined(kindIcon(linkKindOf(link))),
                                           kWizardMetrics.linkChipIcon, palette::color(palette::kLight)));
    chipRow->addWidget(new MerovinText(link.label, merovinFont(kWizardLinkChipFont), palette::color(palette::kLight)));
    // The handler keeps only the row's index and reads links_ when tapped. The index matches the
    // list the row was built from, which is why every edit must end in a refresh. The delete
    // button below works the same way.
    chip->setOnTap([this, i] { set(cycleWizardLinkKind(links_, i)); });
    layout->addWidget(chip);
    auto* remove = new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("close")), texts::linkDelete(*texts),
                                         [this, i] { set(removeWizardLink(links_, i)); });
    remove->setObjectName(QStringLiteral("link-delete-%1").arg(i));
    remove->setFixedSize(kWizardMetrics.closeButton, kWizardMetrics.closeButton);
    layout->addWidget(remove);
    return row;
}

// Returns a page without a parent, so the caller has to place it or delete it. The links are moved
// into the editor, and from then on the owner learns of edits only through onChanged.
QWidget* buildLinksStep(std::vector<WizardLink> links, std::function<void(std::vector<WizardLink>)> onChanged)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("wizard-links-step"));
    const ScreenTexts texts(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.gap);
    column->addWidget(wizardTitle(texts::wizardLinksTitle(*texts)));
    column->addWidget(wizardSubtitle(texts::wizardLinksSubtitle(*texts)));
    column->addSpacing(kWizardMetrics.gap);
    column->addWidget(new LinkRowEditor(std::move(links), std::move(onChanged)));
    return page;
}

} // namespace merovin
