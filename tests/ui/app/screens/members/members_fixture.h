/*
 * Seeds one template for the signed-in owner and builds the members page on top of it. SetUp signs
 * in and writes the template, a test adds members through db(), and openScreen() wires the page
 * from services(). What the page reports can then be read back through shownNames(), loadMore()
 * and navigations_. The page holds raw pointers to fixture fields, so TearDown has to take it down
 * before the user and the sandbox.
 */
#pragma once

#include "app/design/widgets/merovin_table.h"
#include "app/models/member_record.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/members_pager.h"
#include "app/screens/members/members_screen.h"
#include "app/screens/members/members_search.h"
#include "app/services/members/member_search_client.h"
#include "app/services/templates/default_template_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "tests/support/account_sandbox.h"

#include <QUuid>

namespace merovin::test {

// The seeded owner signed in, with a template of its own (a fresh id per test, so tests see only their
// members) and the holders the members page takes.
class MembersSandbox : public AccountSandbox {
protected:
    void SetUp() override
    {
        AccountSandbox::SetUp();
        user_ = std::make_unique<UserDataProvider>(clients_);
        signIn(*user_, "owner@seed.merovin.test", "owner-pass-1");
        // Id128 prints a UUID as 32 hex digits without dashes, so the id is "tpl-" plus the first
        // 12 of them.
        templateId_ = QStringLiteral("tpl-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        // The same map goes to Firestore and to selectTemplate() or setDefaultTemplate(), so a
        // test's selection matches the stored document. The enroll form is one JSON string inside
        // the map, not a nested map.
        templateRecord_ = firestore::Map{
            {"id", templateId_.toStdString()},
            {"userId", std::string("seed-owner")},
            {"name", std::string("Gym")},
            {"type", std::string("generic")},
            {"enrollForm",
             std::string(R"({"fields":[{"id":"name","type":"name","required":true,"fieldValue":"holderName"},)"
                         R"({"id":"email","type":"email","fieldValue":"custom"},)"
                         R"({"id":"phone","type":"tel","fieldValue":"custom"},)"
                         R"({"id":"goal","type":"text","label":"Goal","fieldValue":"custom"}]})")}};
        runTask(db().collection("templates").doc(templateId_.toStdString()).set(templateRecord_));
    }
    void TearDown() override
    {
        // The page points at user_, so it goes first; user_ was built on clients_, so it goes
        // before the base class tears down.
        screen_.reset();
        user_.reset();
        AccountSandbox::TearDown();
    }

    firestore::Firestore& db() { return clients_->firestore(); }

    // The sandbox's search service, as a build without a deployment reaches it.
    static SearchOptions sandboxSearch()
    {
        SearchOptions options;
        options.baseUrl = sandbox_->serviceUrl(BackendService::search);
        options.sandbox = true;
        return options;
    }

    // Returns once the write has finished. The created time is what tests use to fix the order of
    // rows, so give each member its own.
    void addMember(const QString& name, qint64 createdMs)
    {
        runTask(db().collection("members").add(firestore::Map{{"userId", std::string("seed-owner")},
                                                              {"templateId", templateId_.toStdString()},
                                                              {"name", name.toStdString()},
                                                              {"created", static_cast<int64_t>(createdMs)}}));
    }

    MembersScreenServices services()
    {
        MembersScreenServices services;
        services.user = user_.get();
        services.selection = &selection_;
        services.clients = clients_;
        services.search = makeMemberSearchClient(*clients_, sandboxSearch());
        services.clock = &clock_;
        services.preferences = preferences_;
        services.navigate = [this](const QString& location) { navigations_.append(location); };
        // The closure reads user_ when it is called, not when it is made, so it must not run after
        // TearDown has reset user_.
        services.data = std::make_shared<const MemberData>(&db(), clients_, [this] { return user_->authedHttp(); });
        return services;
    }

    // With selectTemplate false the selection stays empty and the page has to find the stored
    // default by itself. Nothing is awaited here: rows arrive later, so callers wait for them.
    MembersScreen& openScreen(bool selectTemplate = true)
    {
        if (selectTemplate) {
            selection_.selectTemplate(templateId_, templateRecord_);
        }
        screen_ = std::make_unique<MembersScreen>(services());
        screen_->resize(1000, 900);
        screen_->show();
        return *screen_;
    }

    // The names of the rows the table shows.
    QStringList shownNames() const
    {
        QStringList names;
        for (const MemberRecord& member : screen_->shownMembers()) {
            // A member without a name gives an empty string, which keeps this list as long as
            // shownMembers().
            names << recordText(member, "name").value_or(QString());
        }
        return names;
    }

    // Null when the page has no footer, which the tests read as no further page. Needs an open
    // screen.
    QWidget* loadMore() const { return screen_->findChild<QWidget*>(QStringLiteral("members-load-more")); }

    FakeClock clock_;
    GlobalTemplateProvider selection_;
    std::unique_ptr<UserDataProvider> user_;
    std::unique_ptr<MembersScreen> screen_;
    QString templateId_;
    firestore::Map templateRecord_;
    QStringList navigations_;
};

} // namespace merovin::test
