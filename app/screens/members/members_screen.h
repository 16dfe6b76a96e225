#pragma once

#include "app/models/member_record.h"
#include "app/screens/members/members_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QStringList>
#include <optional>

namespace merovin {

class MerovinTableList;

class MemberSearcher;
class MembersPager;
namespace search {
struct SearchResponse;
}

// The page at /members: makes sure a template is selected (else the picker), then lists the account's
// members of the active templates, newest first, ten live and more on demand; a search text shows the
// hosted search's hits instead. The header's add button opens the add-member dialog; a row opens the
// member's page.
class MembersScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit MembersScreen(MembersScreenServices services, QWidget* parent = nullptr);
    ~MembersScreen() override;

    const MemberList& shownMembers() const { return shown_; }
    const QString& searchText() const { return searchText_; }
    MembersPager* pager() const { return pager_; }
    void performSearch(const QString& text);
    void clearSearch();
    void showAddMemberDialog();

private:
    void refresh() override;
    void waitForUserDataAndInitialize();
    void onUserDataChanged();
    void initializeAfterUserData();
    void initSearch();
    QCoro::Task<> loadDefaultTemplate();
    void onSelectionChanged();
    void setupMembersListener();
    void applyFilters();
    void onPagerChanged();
    void takeAnswer(const search::SearchResponse& answer, bool ignoreWhileEmpty);
    QStringList activeTemplateIds() const;
    std::optional<QString> accountId() const;
    // The header's add button, where a template is selected and the user may enrol members.
    QList<QWidget*> headerActions(bool hasTemplate);
    QWidget* buildPage(bool hasTemplate);
    QWidget* listArea();

    MembersScreenServices services_;
    MembersPager* pager_;
    MemberList shown_;
    int shownGeneration_ = 0;
    int pagerGeneration_ = -1;
    QString searchText_;
    bool initialised_ = false;
    bool sawLoad_ = false;
    bool listening_ = false;
    bool pendingListen_ = false;
    QStringList lastTemplateIds_;
    QPointer<MemberSearcher> searcher_;
    QPointer<QWidget> listSlot_;
    // The rows shown and how far they were scrolled, kept when a further page lengthens them.
    QPointer<MerovinTableList> shownList_;
    std::size_t shownRows_ = 0;
    int pendingOffset_ = 0;
    QMetaObject::Connection userWait_;
    TaskScope scope_{this};
};

} // namespace merovin
