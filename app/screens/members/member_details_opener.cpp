/*
 * Routes a request to open a member to the nearest marker up the parent chain, and otherwise
 * pushes a page from the installed builder onto the nearest navigator. The builder lives in one
 * process-wide slot, so it has to be set before the second path can show anything.
 */
#include "app/screens/members/member_details_opener.h"

#include "app/log/log_categories.h"
#include "app/screens/desktop/desktop_inner_navigator.h"

#include <QDebug>
#include <QWidget>

namespace merovin {

namespace {

MemberDetailsOpener::CompactPage& installedPage()
{
    static MemberDetailsOpener::CompactPage page;
    return page;
}

} // namespace

MemberDetailsOpener::MemberDetailsOpener(QWidget* host, OpenStep open) : QObject(host), open_(std::move(open))
{
    setObjectName(QStringLiteral("member-details-opener"));
    // The new marker is already a child of the host here, so the search finds it too and the loop
    // has to skip it.
    for (auto* earlier : host->findChildren<MemberDetailsOpener*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (earlier != this) {
            delete earlier;
        }
    }
}

void MemberDetailsOpener::open(const QString& memberId) const
{
    if (open_) {
        open_(memberId);
    }
}

const MemberDetailsOpener* MemberDetailsOpener::maybeOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* opener = w->findChild<MemberDetailsOpener*>(QString(), Qt::FindDirectChildrenOnly)) {
            return opener;
        }
    }
    return nullptr;
}

void MemberDetailsOpener::setCompactPage(CompactPage build)
{
    installedPage() = std::move(build);
}

const MemberDetailsOpener::CompactPage& MemberDetailsOpener::compactPage()
{
    return installedPage();
}

void openMemberDetails(QWidget* from, const QString& memberId)
{
    if (const MemberDetailsOpener* opener = MemberDetailsOpener::maybeOf(from)) {
        opener->open(memberId);
        return;
    }
    DesktopInnerNavigator* navigator = nullptr;
    // The walk starts at the given widget itself and stops at the first navigator; without one, or
    // without a builder, the call ends in a warning.
    for (QWidget* w = from; w != nullptr && navigator == nullptr; w = w->parentWidget()) {
        navigator = qobject_cast<DesktopInnerNavigator*>(w);
    }
    const MemberDetailsOpener::CompactPage& build = MemberDetailsOpener::compactPage();
    if (navigator == nullptr || !build) {
        qCWarning(lcMembers) << "No navigator to open a member page on";
        return;
    }
    if (QWidget* page = build(from, memberId)) {
        navigator->push(page);
    }
}

} // namespace merovin
