/*
 * Places a screen's kept rows inside its frame, either as a page of sections, a page with one
 * body, or a bare widget. The page is built by the first call to showSections() or showPage() and
 * updated in place afterwards, so refresh() can call them repeatedly. Sections are themselves kept
 * rows that receive a new title, footer or row list without being rebuilt.
 */
#include "app/screens/screen_base.h"

#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"

#include <QBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The part of a section that is compared between refreshes. The rows are left out because
// section() hands them over on each call.
struct SectionView {
    QString title;
    std::optional<QString> footer;
    bool operator==(const SectionView&) const = default;
};

} // namespace

ScreenBase::ScreenBase(QWidget* parent) : KeptRowsBase(parent)
{
}

ScreenBase::~ScreenBase() = default;

MerovinSection* ScreenBase::section(const QString& key, const QString& title, const QList<QWidget*>& rows,
                                    const std::optional<QString>& footer, const std::function<QWidget*()>& trailing)
{
    const SectionView view{title, footer};
    QWidget* widget = row(
        key, view,
        [&] {
            MerovinSectionData data;
            data.title = title;
            data.footer = footer;
            data.trailing = trailing ? trailing() : nullptr;
            data.rows = rows;
            return new MerovinSection(data);
        },
        [&view](QWidget* kept, const SectionView& before) {
            // Changed footer text is set in place, but a footer that appears or vanishes makes the
            // update fail and the section is built anew. Going from "a" to "b" keeps the widget;
            // going from none to "a" does not, and runs `trailing` again.
            if (before.footer.has_value() != view.footer.has_value()) {
                return false;
            }
            auto* shown = static_cast<MerovinSection*>(kept);
            shown->setTitle(view.title);
            if (view.footer) {
                shown->setFooter(*view.footer);
            }
            return true;
        });
    auto* shown = static_cast<MerovinSection*>(widget);
    shown->setRows(rows);
    return shown;
}

void ScreenBase::showSections(const QString& title, std::optional<int> maxWidth, const QList<QWidget*>& sections,
                              const std::function<QList<QWidget*>()>& actions, const std::function<QWidget*()>& bottom)
{
    if (!page_) {
        MerovinPageData data;
        data.title = title;
        if (actions) {
            data.actions = actions();
        }
        if (bottom) {
            data.bottom = bottom();
        }
        data.maxWidth = maxWidth;
        data.sections = sections;
        page_ = new MerovinPage(data);
        frameLayout()->addWidget(page_);
        return;
    }
    // Later calls change just the title and the sections; `maxWidth`, `actions` and `bottom` have
    // no effect once the page exists.
    page_->appBar()->setTitle(title);
    page_->setSections(sections);
}

void ScreenBase::showPage(const QString& title, std::optional<int> maxWidth, QWidget* body,
                          const std::function<QList<QWidget*>()>& actions)
{
    if (!page_) {
        // The page gets this holder as its body, so another `body` can be put in later without
        // rebuilding the page.
        auto* holder = new KeptRowBox(Qt::Vertical, QMargins(), 0);
        pageBody_ = holder;
        MerovinPageData data;
        data.title = title;
        if (actions) {
            data.actions = actions();
        }
        data.body = holder;
        data.maxWidth = maxWidth;
        page_ = new MerovinPage(data);
        frameLayout()->addWidget(page_);
    } else {
        page_->appBar()->setTitle(title);
    }
    // Null when showSections() built the page; then the title is all that changes. A null `body`
    // empties the holder.
    if (pageBody_) {
        static_cast<KeptRowBox*>(pageBody_.data())
            ->setRows(body != nullptr ? QList<QWidget*>{body} : QList<QWidget*>{});
    }
}

void ScreenBase::showBody(QWidget* body)
{
    if (body_ == body) {
        return;
    }
    if (body_) {
        // removeWidget() takes the old body out of the layout without deleting it.
        frameLayout()->removeWidget(body_);
    }
    body_ = body;
    if (body) {
        frameLayout()->addWidget(body);
    }
}

} // namespace merovin
