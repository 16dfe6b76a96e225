/*
 * Shows labelled choices, optionally grouped and searchable, in a sheet and answers with the index
 * of the tapped one. merovinChoiceRows() turns the choices and the query into a plan of rows;
 * showRows() turns that plan into widgets, once on construction and again after each query change.
 * A plan carries indexes into the full list, so a filtered row still reports its original position
 * when a tap closes the sheet. The choices and the selection stay fixed for the life of the view;
 * the query is what changes.
 */
#include "app/design/widgets/merovin_choice_sheet.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_sheet_content_metrics.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_search_field.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

QList<MerovinChoiceRowPlan> merovinChoiceRows(const QList<MerovinChoiceText>& choices, const QString& query)
{
    // Trimming happens here, so a query made of spaces counts as empty and keeps every choice.
    const QString needle = query.trimmed().toLower();
    QList<MerovinChoiceRowPlan> rows;
    const MerovinChoiceText* previous = nullptr;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const MerovinChoiceText& choice = choices[i];
        if (!needle.isEmpty() && !choice.label.toLower().contains(needle)) {
            continue;
        }
        // A choice without a group counts as a different group.
        const bool header = choice.group && (!previous || !previous->group || *previous->group != *choice.group);
        // The index is the position in choices, not in rows: if only the third choice matches, the
        // single plan entry holds index 2.
        rows.append({static_cast<int>(i), header});
        // Skipped choices never become the previous one, so headers follow what is visible. With A
        // and B in group X and a query that keeps only B, previous is still null at B, and B gets
        // the X header.
        previous = &choice;
    }
    return rows;
}

namespace {

class ChoiceRow : public MerovinTapTarget {
public:
    ChoiceRow(const MerovinChoiceText& choice, bool selected)
    {
        const MerovinChoiceSheetMetrics& m = kChoiceSheetMetrics;
        setObjectName("merovin-choice-row");
        setProperty("merovinSelected", selected);
        setRadius(m.rowRadius);
        setFocusRing(m.rowRadius, 0);
        setAccessibleName(choice.label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(m.inset, m.rowVerticalPadding, m.inset, m.rowVerticalPadding);
        row->setSpacing(m.inset);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(new MerovinText(
            choice.label, merovinFont(m.label.size, selected ? m.selectedWeight : m.label.weight), Qt::white));
        // An empty detail is treated like a missing one, so neither the gap nor a blank line is
        // added.
        if (choice.detail && !choice.detail->isEmpty()) {
            texts->addSpacing(m.detailGap);
            texts->addWidget(new MerovinText(*choice.detail, merovinFont(m.detail), color(kSecondary)));
        }
        // The stretch gives the texts the spare width, which keeps the check icon at the far edge.
        row->addLayout(texts, 1);
        if (selected) {
            row->addWidget(new MerovinIconView(MerovinIcon::rounded("check_circle"), m.check, color(kAccent)));
        }
    }
};

} // namespace

// selected is compared with each choice's index in showRows(); a value that matches no index
// leaves all rows unmarked.
MerovinChoiceSheetView::MerovinChoiceSheetView(const QList<MerovinChoiceText>& choices, int selected,
                                               const QString& title, bool searchable, QWidget* parent)
    : QWidget(parent), choices_(choices), selected_(selected)
{
    const MerovinChoiceSheetMetrics& m = kChoiceSheetMetrics;
    setObjectName("merovin-choice-sheet");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleText = new MerovinText(title, merovinFont(kSheetContentMetrics.title), Qt::white, 0);
    auto* titleBox = new QHBoxLayout;
    titleBox->setContentsMargins(m.inset, 0, m.inset, 0);
    titleBox->addWidget(titleText);
    column->addLayout(titleBox);
    column->addSpacing(kSheetContentMetrics.gap);
    if (searchable) {
        MerovinSearchFieldOptions options;
        options.hint = merovinKitText(MerovinKitText::search);
        options.autofocus = true;
        options.onChanged = [this](const QString& text) { setQuery(text); };
        column->addWidget(new MerovinSearchField(options));
        column->addSpacing(kSheetContentMetrics.gap);
    }
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    // Has to exist before showRows() runs, because that method hands its widgets to it.
    rows_ = new KeptRowBox(Qt::Vertical, {}, 0);
    contentColumn->addWidget(rows_);
    // Takes the leftover height, so a few matches stay at the top instead of spreading over the
    // sheet.
    contentColumn->addStretch(1);
    // The rows go in before the scroll area first measures its content: it keeps that first size hint.
    showRows();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches the content's background fill on, so this has to come after it.
    content->setAutoFillBackground(false);
    // The size hint follows the content, so a short list gives a low sheet; a long one scrolls
    // once it reaches the maximum height below.
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // primaryScreen() is null when no screen is connected, hence the fallback height.
    scroll->setMaximumHeight(qRound(
        (screen ? screen->availableGeometry().height() : kSheetContentMetrics.fallbackScreenHeight) * m.screenShare));
    column->addWidget(scroll, 1);
}

void MerovinChoiceSheetView::setQuery(const QString& query)
{
    query_ = query;
    showRows();
}

QStringList MerovinChoiceSheetView::visibleLabels() const
{
    // Worked out from the same plan as the widgets, so it matches the rows shown and leaves out
    // the group headers.
    QStringList labels;
    for (const auto& plan : merovinChoiceRows(choices_, query_)) {
        labels << choices_[plan.index].label;
    }
    return labels;
}

// A row stays while the query keeps it, so the keyboard focus and the pointer's place stay with it.
void MerovinChoiceSheetView::showRows()
{
    kept_.begin();
    QList<QWidget*> rows;
    for (const auto& plan : merovinChoiceRows(choices_, query_)) {
        const int index = plan.index;
        const MerovinChoiceText& choice = choices_[index];
        if (plan.headerBefore) {
            // The key names the first visible choice of the group. When the query drops choice 0
            // and keeps choice 1 of the same group, the key goes from group-0 to group-1 and the
            // header counts as a new row.
            rows << kept_.row(QStringLiteral("group-%1").arg(index), index, [&choice] {
                const MerovinChoiceSheetMetrics& m = kChoiceSheetMetrics;
                auto* header = new MerovinText(choice.group->toUpper(), merovinFont(m.group), color(kMuted));
                header->setObjectName("merovin-choice-group");
                header->setContentsMargins(m.inset, m.groupAbove, m.inset, m.groupBelow);
                header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
                return header;
            });
        }
        // No method changes choices_ after construction, so the index is a stable key across
        // queries and the captured reference stays valid.
        rows << kept_.row(QStringLiteral("choice-%1").arg(index), index, [this, &choice, index] {
            auto* row = new ChoiceRow(choice, index == selected_);
            row->setOnTap([this, index] { closeMerovinSheetWith(this, index); });
            return row;
        });
    }
    rows_->setRows(rows);
    kept_.finish();
}

QCoro::Task<std::optional<int>> showMerovinChoiceSheetIndex(QWidget* context, QList<MerovinChoiceText> choices,
                                                            int selected, QString title, bool searchable)
{
    // The builder owns copies of everything it needs, so it does not depend on this call's
    // parameters.
    MerovinSheetBuilder builder = [choices, selected, title, searchable]() -> QWidget* {
        return new MerovinSheetChrome(new MerovinChoiceSheetView(choices, selected, title, searchable));
    };
    return showMerovinSheet<int>(context, std::move(builder));
}

} // namespace merovin
