#include "app/design/widgets/merovin_section.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinCard::MerovinCard(QWidget* child, bool highlighted, const QMargins& padding, QWidget* parent)
    : MerovinBox(color(kSurface), highlighted ? withOpacity(kAccent, 0.5) : color(kLine), highlighted ? 1.5 : 1, 12,
                 parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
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
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(68, 0, width() - 68, 1), color(kLine));
    }
};

} // namespace

MerovinSection::MerovinSection(const MerovinSectionData& d, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 0, 8);
    header->addWidget(new MerovinText(d.title.toUpper(), merovinFont(12, 600, false, 0.6), color(kMuted)), 1);
    if (d.trailing) {
        header->addWidget(d.trailing);
    }
    column->addLayout(header);
    auto* card = new MerovinBox(color(kSurface), color(kLine), 1, 12);
    auto* rows = new QVBoxLayout(card);
    rows->setSpacing(d.padded ? 16 : 0);
    rows->setContentsMargins(d.padded ? QMargins(16, 16, 16, 16) : QMargins(1, 1, 1, 1));
    for (qsizetype i = 0; i < d.rows.size(); ++i) {
        if (i > 0 && d.dividers && !d.padded) {
            rows->addWidget(new Divider);
            ++dividers_;
        }
        rows->addWidget(d.rows[i]);
    }
    column->addWidget(card);
    if (d.footer) {
        column->addSpacing(8);
        auto* footer = new MerovinText(*d.footer, merovinFont(12), color(kSecondary), 0);
        auto* box = new QHBoxLayout;
        box->setContentsMargins(16, 0, 16, 0);
        box->addWidget(footer);
        column->addLayout(box);
    }
}

} // namespace merovin
