/*
 * Builds a sheet from a data struct: header, progress, body, notice and actions go into one
 * column, which is wrapped in the sheet's chrome. The title, notice and actions can be replaced
 * later through the widgets kept as members. The body's height is capped twice, first from the
 * screen and then from the real window when the sheet is shown. The actions sit in a wrapping row
 * that uses a single routine for both measuring and placing.
 */
#include "app/design/widgets/merovin_form_sheet.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_sheet_content_metrics.h"
#include "app/design/widgets/kept_rows.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

int MerovinFormSheet::bodyHeightCap(int screenHeight)
{
    const MerovinFormSheetMetrics& m = kFormSheetMetrics;
    // The lower limit keeps a usable body on small screens. With a share of 0.8, chrome of 200 and
    // a minimum of 150, a height of 1000 gives 600, while 300 gives 40 and is raised to 150.
    return qMax(m.minBodyHeight, qRound(screenHeight * m.bodyScreenShare) - m.bodyChrome);
}

MerovinFormSheet::MerovinFormSheet(const MerovinFormSheetData& d, QWidget* parent) : QWidget(parent), busy_(d.busy)
{
    const MerovinFormSheetMetrics& m = kFormSheetMetrics;
    const MerovinSheetContentMetrics& c = kSheetContentMetrics;
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    if (!d.icon.isNull()) {
        header->addWidget(new MerovinIconView(d.icon, m.icon, color(kAccent)));
        header->addSpacing(m.iconGap);
    }
    title_ = new MerovinText(d.title, merovinFont(c.title), Qt::white);
    header->addWidget(title_, 1);
    if (d.trailing) {
        header->addWidget(d.trailing);
    }
    column->addLayout(header);
    if (d.progress) {
        column->addSpacing(m.progressGap);
        column->addWidget(d.progress);
    }
    column->addSpacing(c.sectionGap);
    if (d.body) {
        QWidget* body = d.body;
        // The height cap below goes on the scroll area in this case, so the body keeps its full
        // height and scrolls inside it.
        if (d.scrollable) {
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidget(d.body);
            scroll->viewport()->setAutoFillBackground(false);
            // setWidget() switches the body's background fill on, so this has to come after it for
            // the sheet's own background to show through.
            d.body->setAutoFillBackground(false);
            // Makes the scroll area's size hint follow its content, so a short body does not claim
            // the whole cap.
            scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
            body = scroll;
        }
        const QScreen* screen = QGuiApplication::primaryScreen();
        // A first estimate, since the sheet has no window of its own yet; showEvent() replaces it.
        body->setMaximumHeight(bodyHeightCap(screen ? screen->availableGeometry().height() : c.fallbackScreenHeight));
        column->addWidget(body, 1);
        bodyBox_ = body;
    }
    // The gap above the notice is a margin inside its box, so hiding the box removes the gap as
    // well.
    notice_ = new KeptRowBox(Qt::Vertical, QMargins(0, c.sectionGap, 0, 0), 0);
    column->addWidget(notice_);
    setNotice(d.notice);
    column->addSpacing(c.sectionGap);
    actions_ = new MerovinWrapRow(d.actions, c.gap, c.gap, Qt::AlignRight);
    column->addWidget(actions_);
    auto* content = new QWidget;
    content->setLayout(column);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new MerovinSheetChrome(content));
    setMaximumWidth(d.maxWidth);
    // The guard reads busy_ each time it is asked, so setBusy() takes effect without registering
    // it again.
    addMerovinPopGuard(this, [this] { return !busy_; });
}

void MerovinFormSheet::setTitle(const QString& title)
{
    title_->setText(title);
}

void MerovinFormSheet::setNotice(QWidget* notice)
{
    notice_->setRows(notice != nullptr ? QList<QWidget*>{notice} : QList<QWidget*>{});
    notice_->setVisible(notice != nullptr);
}

void MerovinFormSheet::setActions(const QList<QWidget*>& actions)
{
    actions_->setChildren(actions);
}

void MerovinFormSheet::showEvent(QShowEvent* event)
{
    if (bodyBox_ && window()) {
        // Uses the height of the top-level window, which may be smaller than the screen assumed in
        // the constructor.
        bodyBox_->setMaximumHeight(bodyHeightCap(window()->height()));
    }
    QWidget::showEvent(event);
}

MerovinWrapRow::MerovinWrapRow(const QList<QWidget*>& children, int spacing, int runSpacing, Qt::Alignment alignment,
                               QWidget* parent)
    : MerovinArrangedBox(children, QSizePolicy::Preferred, parent), spacing_(spacing), runSpacing_(runSpacing),
      alignment_(alignment)
{
}

namespace {

// A child's size as a layout would give it: its hint within its minimum and maximum sizes.
QSize placedSize(const QWidget* child)
{
    // The maximum is applied last and wins if it is below the minimum. An invalid hint of -1 is
    // raised to the minimum size.
    return child->sizeHint().expandedTo(child->minimumSize()).boundedTo(child->maximumSize());
}

} // namespace

// Fills runs from left to right and returns the total height; children are moved only when apply
// is true. With width 200, both spacings 8 and children 90, 80 and 60 wide, the first two need 178
// and the third would need 246, so it starts a second run. At 30 high each, the result is 30 + 8 +
// 30 = 68.
int MerovinWrapRow::arrange(int width, bool apply) const
{
    int y = 0;
    qsizetype i = 0;
    while (i < children_.size()) {
        // One run: as many children as fit.
        QList<QWidget*> run;
        int runWidth = 0;
        int runHeight = 0;
        while (i < children_.size()) {
            const QSize s = placedSize(children_[i]);
            const int needed = run.isEmpty() ? s.width() : runWidth + spacing_ + s.width();
            // The first child of a run is accepted even if it is too wide; otherwise i would never
            // advance and the outer loop would not end.
            if (!run.isEmpty() && needed > width) {
                break;
            }
            run.append(children_[i]);
            runWidth = needed;
            runHeight = qMax(runHeight, s.height());
            ++i;
        }
        if (apply) {
            // Right alignment puts the leftover width in front of the run: 200 - 178 starts it at
            // 22. An overwide run starts at 0.
            int x = alignment_ & Qt::AlignRight ? qMax(0, width - runWidth) : 0;
            for (QWidget* child : run) {
                const QSize s = placedSize(child);
                // Narrows a child that is wider than the whole row.
                const int w = qMin(s.width(), width);
                child->setGeometry(x, y + (runHeight - s.height()) / 2, w, s.height());
                x += w + spacing_;
            }
        }
        y += runHeight + runSpacing_;
    }
    // Each run added a spacing after itself, so the last one is taken off again.
    return children_.isEmpty() ? 0 : y - runSpacing_;
}

QSize MerovinWrapRow::sizeHint() const
{
    int w = 0;
    for (QWidget* child : children_) {
        w += placedSize(child).width() + spacing_;
    }
    // The preferred size is one single run. The sum still includes one spacing too many, which is
    // removed from the width but does no harm in measuring the height.
    return {qMax(0, w - spacing_), arrange(qMax(1, w), false)};
}

QSize MerovinWrapRow::minimumSizeHint() const
{
    // A zero minimum lets a layout make the row narrower than its hint, which is what causes the
    // wrapping.
    return {0, 0};
}

} // namespace merovin
