/*
 * Works the template designer screen by mouse and keyboard, from the first step to publishing, and
 * then checks what reached the sandbox. The fixture's open() wires the screen: uploads, the
 * location and the template go to real sandbox services, while the image picker and the address
 * search give fixed answers. Callbacks note the outcome in fixture fields, and the test compares
 * these with the documents and the file read back. The steps must run in order, because each click
 * on the next button brings up the fields that the following lines use.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/models/location_writes.h"
#include "app/models/template_record.h"
#include "app/providers/template_publisher.h"
#include "app/screens/template_designer/template_designer_screen.h"
#include "app/services/auth/authed_http.h"
#include "app/services/templates/template_files_service.h"
#include "app/services/templates/template_publish_flow.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/http/http_error.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QBuffer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::test;

namespace {

QByteArray widePng()
{
    // At 241 by 200 the ratio is 1.205, which the test expects the designer to treat as a wide
    // logo. The test calls this function again to compare bytes, so its output must be the same on
    // each call.
    QImage image(241, 200, QImage::Format_ARGB32);
    image.fill(QColor(20, 26, 33));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The parameters are taken by value because the coroutine is still suspended on the request after
// the calling lambda has returned. References would dangle.
QCoro::Task<> postLocation(AuthedHttp api, LocationInput input, QString ownerId)
{
    HttpResponse answer = co_await api.post(QStringLiteral("/locations"),
                                            addLocationBody(input, ownerId, QDateTime::currentMSecsSinceEpoch()));
    // Statuses from 300 up become an exception, so a refused location fails the publishing instead
    // of passing unnoticed. For example, 201 goes through and 302 throws.
    if (answer.status >= 300) {
        throw std::runtime_error("location refused");
    }
}

// The designer run by hand against the sandbox: a new owner, the real template and file API, the
// location written through the API, a picked logo and a chosen address.
class TemplateDesignerOnSandbox : public SandboxSuite {
protected:
    void SetUp() override
    {
        // Starting from the current endpoints keeps the others as they are. The override is
        // global, so TearDown resets it.
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        auth_ = newLogin(&uid_, "designer.example");
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        // The interval is ten times the longest wait in this test, 10000 ms, so nothing here may
        // count on a poll. Stored data is read from the server explicitly.
        settings.pollIntervalMs = 100000;
        settings.requestTimeoutMs = 5000;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
    }
    void TearDown() override
    {
        // The screen goes first, while the endpoints and the login its callbacks use are still in
        // place.
        screen_.reset();
        AuthEndpoints::resetForTesting();
    }

    AuthedHttp api() const
    {
        // The callable holds a plain pointer to the login, so an AuthedHttp made here must not be
        // used after auth_ is gone. The token is asked for on each call rather than stored once.
        auth::FirebaseAuth* signedIn = auth_.get();
        return AuthedHttp::collaborator(std::nullopt, [signedIn]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await signedIn->getIdToken());
        });
    }

    void open()
    {
        DesignerScreenInputs inputs;
        const AuthedHttp owner = api();
        const QString uid = uid_;
        PublishSinks sinks;
        // The client and uid are captured by value, so the publisher does not depend on the locals
        // of open(), which end before anything is published.
        auto access = [owner, uid] { return PublishAccess{owner, true, uid}; };
        sinks.addLocation = [owner](LocationInput input, QString ownerId) {
            return postLocation(owner, std::move(input), std::move(ownerId));
        };
        sinks.setDefaultTemplate = [this](TemplateRecord) -> QCoro::Task<> {
            // Counting the calls, rather than setting a flag, lets the test tell one default from
            // a repeated one.
            ++defaults_;
            co_return;
        };
        sinks.selectTemplate = [this](QString id, TemplateRecord) { selected_ = id; };
        inputs.publisher = std::make_shared<TemplatePublisher>(access, sinks, QStringLiteral("Designer"));
        inputs.images.pick = []() -> QCoro::Task<std::optional<DesignerPickedImage>> {
            co_return DesignerPickedImage{widePng(), QStringLiteral("logo.png"), false};
        };
        inputs.images.upload = [owner](QByteArray bytes, QString name, QString purpose) {
            const TemplateFilesService files;
            return files.uploadImage(owner, std::move(bytes), std::move(name), std::move(purpose));
        };
        // The search ignores the typed text and gives one place, so the suggestion with index 0
        // exists for any query.
        inputs.location.search = [](QString) -> QCoro::Task<std::vector<PlaceSuggestion>> {
            co_return std::vector<PlaceSuggestion>{{QStringLiteral("Ilica 42, 10000 Zagreb"), 45.8131, 15.9683}};
        };
        inputs.companyName = QStringLiteral("Café Nord");
        // Closing without a template id is stored as "none", which keeps it apart from a screen
        // that has not closed. A wait on closedWith_ then ends at once, and the id checks fail
        // instead of the wait timing out.
        inputs.onClosed = [this](std::optional<QString> id) { closedWith_ = id.value_or(QStringLiteral("none")); };
        screen_ = std::make_unique<TemplateDesignerScreen>(inputs);
        screen_->resize(1280, 820);
        screen_->show();
        drainEvents();
    }

    template <typename Done>
    static bool waitFor(Done done, int limitMs = 8000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            drainEvents(1);
            // The short sleep lets network replies arrive between passes instead of spinning
            // through the whole limit.
            QTest::qWait(5);
        }
        return done();
    }
    void click(const QString& key)
    {
        // A step's widgets may appear late, so the click waits until the target exists, is visible
        // and has an area to hit. A failed assertion leaves only this helper; the test body goes
        // on and reports further failures.
        ASSERT_TRUE(waitFor([&] {
            QWidget* widget = screen_->findChild<QWidget*>(key);
            return widget != nullptr && widget->isVisible() && !widget->rect().isEmpty();
        })) << key.toStdString();
        QWidget* widget = screen_->findChild<QWidget*>(key);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }
    void type(const QString& key, const QString& text, bool enter = false)
    {
        // Unlike click, this does not wait: the field must already be there, brought up by an
        // earlier click. Enter is sent only on request, to submit the text.
        auto* field = screen_->findChild<MerovinTextField*>(key);
        ASSERT_NE(field, nullptr) << key.toStdString();
        QTest::keyClicks(field->lineEdit(), text);
        if (enter) {
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        }
        drainEvents();
    }

    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    QString uid_;
    std::unique_ptr<TemplateDesignerScreen> screen_;
    int defaults_ = 0;
    // This is set by the publisher's select callback and must equal the id the screen closes with.
    QString selected_;
    std::optional<QString> closedWith_;
};

} // namespace

TEST_F(TemplateDesignerOnSandbox, AHandMadeTemplateWithAnUploadedLogoIsCreatedWithItsFileAndLocation)
{
    open();
    click("designer-next");
    click("design-manually-button");
    click("picker-tile-logo");
    // The logo and its wide mark are waited for separately, as neither is assumed to be there when
    // the other is.
    ASSERT_TRUE(waitFor([&] { return screen_->controller().draft().logo.has_value(); }));
    ASSERT_TRUE(waitFor([&] { return screen_->controller().draft().logoIsWide; }));
    const QString fileId = screen_->controller().draft().logo->fileId.value_or(QString());
    ASSERT_FALSE(fileId.isEmpty());
    // The preview keeps the picked bytes unchanged, not a scaled or re-encoded copy.
    EXPECT_EQ(screen_->art().logoBytes, widePng());
    click("designer-next");

    // One input serves both links: Enter adds the first and the field is used again for the
    // second. A web address and a phone number are both accepted, which gives two links.
    type("link-input", "cafe-nord.example", true);
    type("link-input", "+33 1 42 60 00 00", true);
    ASSERT_EQ(screen_->controller().draft().links.size(), 2u);
    click("designer-next");
    click("enroll-preset-dark");
    click("designer-next");

    type("location-name-field", "Rivoli");
    type("location-address-field", "Ilica");
    click("location-suggestion-0");
    // The latitude comes from the chosen suggestion; the typed text "Ilica" carries no
    // coordinates.
    EXPECT_EQ(screen_->controller().draft().lat, 45.8131);
    click("designer-next");
    type("review-name-field", "Gold");
    click("designer-next");
    // The last step publishes, which takes several requests in a row, so the limit is raised from
    // 8000 to 10000 ms.
    ASSERT_TRUE(waitFor([&] { return closedWith_.has_value(); }, 10000));

    const QString id = *closedWith_;
    EXPECT_EQ(defaults_, 1);
    EXPECT_EQ(selected_, id);
    const firestore::Map stored =
        runTask(db_->collection("templates").doc(id.toStdString()).get(firestore::Source::server)).data();
    ASSERT_NE(stored.find("name"), nullptr);
    EXPECT_EQ(*stored.find("name"), firestore::Value("Gold"));
    // The pass is stored as text, so the file id and the link are looked for as substrings. A
    // missing pass becomes an empty string and fails those checks without a crash.
    const std::string pass = templateText(stored, "pass").value_or(QString()).toStdString();
    EXPECT_NE(pass.find(fileId.toStdString()), std::string::npos);
    EXPECT_NE(pass.find("cafe-nord.example"), std::string::npos);
    EXPECT_NE(stored.find("enrollForm"), nullptr);

    const TemplateFilesService files;
    // Fetching the file with the owner's token shows that the id in the draft names a file that
    // was really uploaded.
    const TemplateFile file = runTask(files.getFile(fileId, api()));
    EXPECT_EQ(file.id, fileId);
    const auto locations =
        runTask(db_->collection("locations").where("userId", "==", uid_.toStdString()).get(firestore::Source::server));
    // The login is new, so the one location found under its uid is the one this run created. Its
    // address is the suggestion's full text, not the typed part.
    ASSERT_EQ(locations.docs.size(), 1u);
    EXPECT_EQ(*locations.docs[0].data().find("name"), firestore::Value("Rivoli"));
    EXPECT_EQ(*locations.docs[0].data().find("address"), firestore::Value("Ilica 42, 10000 Zagreb"));
}
