/*
 * Builds the list of pages to choose from, as tiles inside a scrolling AiScaffold. The step makes
 * one tile per page in the order given, marks the one whose id equals selectedPageId, and passes
 * the id of a tapped tile to onSelect. The mark is fixed when a tile is built: a tap reports the
 * choice but does not move the check, so a new selection shows only once the tiles are built
 * again.
 */
#include "app/screens/mobile/template_wizard/ai/ai_page_choice_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/ai/ai_page_parts.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

PageChoiceTile::PageChoiceTile(const MetaPage& page, bool selected, std::function<void()> onTap, AvatarFetch fetch,
                               QWidget* parent)
    : MerovinTapTarget(parent), selected_(selected)
{
    // The name carries the page id, so a tile can be found by its page: id "42" gives ai-page-42.
    setObjectName(QStringLiteral("ai-page-") + page.id);
    setRadius(kWizardAiMetrics.rowRadius);
    setFill(palette::color(wizard_ai_colors::kRowFill));
    setBorder(palette::color(selected ? wizard_ai_colors::kAccent : wizard_ai_colors::kRowBorder),
              kWizardAiMetrics.border);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kWizardAiMetrics.rowPadding);
    row->setSpacing(kWizardAiMetrics.gap);
    row->addWidget(new SocialAccountAvatar(page.pictureUrl.value_or(QString()), page.name, kWizardAiMetrics.pageAvatar,
                                           std::move(fetch)));
    auto* words = new QVBoxLayout();
    words->setSpacing(0);
    words->addWidget(
        new MerovinText(page.name, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite), 1));
    // A category that is absent and one that is empty are treated alike: the tile then has the
    // name alone, without a blank second line.
    if (page.category && !page.category->isEmpty()) {
        words->addWidget(new MerovinText(*page.category, merovinFont(MerovinFontRole::caption),
                                         palette::color(palette::kSecondary), 1));
    }
    // The stretch gives the words all the spare width, which pushes the check or chevron to the
    // end of the row.
    row->addLayout(words, 1);
    if (selected) {
        auto* check = new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")),
                                          kWizardAiMetrics.checkGlyph, palette::color(wizard_ai_colors::kAccent));
        // Only the check gets an object name, so finding ai-page-selected means that a tile was
        // built as the chosen one.
        check->setObjectName(QStringLiteral("ai-page-selected"));
        row->addWidget(check);
    } else {
        row->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("chevron_right")),
                                           kWizardAiMetrics.chevron, palette::color(palette::kSecondary)));
    }
    setOnTap(std::move(onTap));
}

AiPageChoiceStep::AiPageChoiceStep(std::vector<MetaPage> pages, std::optional<QString> selectedPageId,
                                   std::function<void(QString pageId)> onSelect, std::function<void()> onBack,
                                   QWidget* accountButton, AvatarFetch fetch, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ai-page-choice-step"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    auto* page = new AiScaffold(std::move(onBack), accountButton, true);
    root->addWidget(page);
    QVBoxLayout* column = page->column();
    column->addWidget(aiHeading(texts::wizardAiWhichPage(*texts)));
    column->addWidget(aiSubheading(texts::wizardAiWhichPageSubtitle(*texts)));
    // Without pages the note takes the place of the tiles and the constructor ends here; the
    // heading and the scaffold's corners are already in place.
    if (pages.empty()) {
        column->addWidget(aiSubheading(texts::wizardAiNoPages(*texts)));
        return;
    }
    for (const MetaPage& choice : pages) {
        // The tap handler runs long after the pages parameter is gone, so it holds its own copy of
        // the id; capturing choice by reference would dangle.
        const QString id = choice.id;
        // An empty selectedPageId matches no tile. With pages a and b and b selected, only the
        // second gets the accent. onSelect and fetch are copied, not moved, since the next round
        // of the loop needs them again.
        column->addWidget(new PageChoiceTile(
            choice, selectedPageId && *selectedPageId == id,
            [onSelect, id] {
                if (onSelect) {
                    onSelect(id);
                }
            },
            fetch));
    }
}

} // namespace merovin
