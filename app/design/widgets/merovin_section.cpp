/*
 * Lays out cards and titled sections, with optional rules between the rows. The section's
 * constructor stores the rows and the rule setting, and one placement step fills the card's layout
 * from them. Replacing the rows empties that layout and runs the same step again, so dividers are
 * rebuilt each time while row widgets are reused.
 */
#include "app/design/widgets/merovin_section.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinCard::MerovinCard(QWidget* child, bool highlighted, const QMargins& padding, QWidget* parent)
    : MerovinBox(color(kSurface),
                 highlighted ? withOpacity(kAccent, kCardMetrics.highlightedBorderOpacity) : color(kLine),
                 highlighted ? kCardMetrics.highlightedBorder : kCardMetrics.border, kCardMetrics.radius, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    // Without a child the card is just an empty box; a child added to the layout becomes the
    // card's.
    if (child) {
        layout->addWidget(child);
    }
}

namespace {

class Divider : public QWidget {
public:
    Divider()
    {
        setObjectName("merovin-section-divider");
        setFixedHeight(kSectionMetrics.divider);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const MerovinSectionMetrics& m = kSectionMetrics;
        // The rule starts at the inset and runs to the right edge: with a width of 300 and an
        // inset of 20 it is 280 wide.
        p.fillRect(QRect(m.dividerInset, 0, width() - m.dividerInset, m.divider), color(kLine));
    }
};

} // namespace

MerovinSection::MerovinSection(const MerovinSectionData& d, QWidget* parent) : QWidget(parent)
{
    const MerovinSectionMetrics& m = kSectionMetrics;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(m.headerInset, 0, 0, m.headerGap);
    // The stretch gives the title the spare width and pushes a trailing widget to the right edge.
    title_ = new MerovinText(d.title.toUpper(), merovinFont(m.header), color(kMuted));
    header->addWidget(title_, 1);
    if (d.trailing) {
        header->addWidget(d.trailing);
    }
    column->addLayout(header);
    auto* card = new MerovinBox(color(kSurface), color(kLine), kCardMetrics.border, kCardMetrics.radius);
    rowsLayout_ = new QVBoxLayout(card);
    rowsLayout_->setSpacing(d.padded ? m.padding : 0);
    rowsLayout_->setContentsMargins(d.padded ? QMargins(m.padding, m.padding, m.padding, m.padding)
                                             : QMargins(m.frame, m.frame, m.frame, m.frame));
    // Padded sections get no rules even when dividers are asked for, as spacing parts their rows.
    // This and rows_ must be set before placeRows reads them.
    ruled_ = d.dividers && !d.padded;
    rows_ = d.rows;
    placeRows();
    column->addWidget(card);
    if (d.footer) {
        column->addSpacing(m.footerGap);
        footer_ = new MerovinText(*d.footer, merovinFont(m.footer), color(kSecondary), 0);
        auto* box = new QHBoxLayout;
        box->setContentsMargins(m.headerInset, 0, m.headerInset, 0);
        box->addWidget(footer_);
        column->addLayout(box);
    }
}

void MerovinSection::placeRows()
{
    // Expects an empty layout. Rules go between rows only: four rows get three, one row or none
    // gets none.
    dividers_ = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (i > 0 && ruled_) {
            rowsLayout_->addWidget(new Divider);
            ++dividers_;
        }
        rowsLayout_->addWidget(rows_[i]);
    }
}

void MerovinSection::setTitle(const QString& title)
{
    title_->setText(title.toUpper());
}

void MerovinSection::setFooter(const QString& text)
{
    if (footer_) {
        footer_->setText(text);
    }
}

void MerovinSection::setRows(const QList<QWidget*>& rows)
{
    // The same widgets in the same order need no new layout.
    if (rows == rows_) {
        return;
    }
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        // Divider has no Q_OBJECT macro, hence dynamic_cast. Deleting a layout item leaves its
        // widget alive, so dividers are deleted here explicitly, while rows survive and remain
        // children of the card.
        if (auto* divider = dynamic_cast<Divider*>(item->widget())) {
            delete divider;
        }
        delete item;
    }
    rows_ = rows;
    placeRows();
}

} // namespace merovin
