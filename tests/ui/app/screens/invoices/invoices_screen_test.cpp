/*
 * Drives the invoices page in a shown window against a local sandbox of the backend, and checks
 * what the page draws, saves and reads. The fixture signs a client in, wires its documents,
 * storage and token into the provider's inputs and gives these to a new screen. The tests then
 * find widgets by object name, click them and poll until the expected state turns up, because
 * loading runs through the event loop. What the page shows is compared with data read directly
 * from the same sandbox. The read counts sit in the sandbox, so a test clears them just before the
 * step it measures.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/date_digits.h"
#include "app/models/invoice_month.h"
#include "app/providers/invoices_provider_inputs.h"
#include "app/screens/invoices/invoices_screen.h"
#include "app/services/companies/company_service.h"
#include "app/utils/date_formatter.h"
#include "app/utils/invoice_month_labels.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/os/fakes/fake_file_saver.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace merovin;
using test::runTask;

namespace {

const QString kOwner = QStringLiteral("demo-owner");

// The invoices page over the demo business, signed in as its owner, in a shown desktop window.
class InvoicesScreenTest : public test::SandboxSuite {
protected:
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tools/sandbox/seed/demo_business.json")); }

    void SetUp() override
    {
        // The base set-up comes first because the sandbox used below depends on it. When it skips
        // or fails, the early return leaves window_ null, which the delete in TearDown accepts.
        test::SandboxSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        window_ = new QWidget;
        window_->resize(1100, 900);
        // The scope is a child of window_, so deleting the window takes down the scope and what is
        // laid out inside it. Its geometry is set by hand, as no layout on the window does it.
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        scope->setGeometry(window_->rect());
        content_ = scope->child();
        // Constructing the layout on content_ attaches it there, and show() gets it back through
        // content_->layout().
        new QVBoxLayout(content_);
        window_->show();
        test::drainEvents(1);
        // The current endpoints are copied and one address is replaced, so the rest keep their
        // values. The override is global, hence the reset in TearDown.
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        auth_ = signedInClient("owner@demo.merovin.test", "demo-owner-pass");
        db_ = documentsOf(*auth_);
        // The token callback below holds this raw pointer, so auth_ has to outlive storage_.
        auth::FirebaseAuth* auth = auth_.get();
        storage::StorageSettings storageSettings;
        storageSettings.baseUrl = sandbox_->serviceUrl(test::BackendService::storage);
        storageSettings.bucket = QStringLiteral("merovin-sandbox.appspot.com");
        storage_ = std::make_unique<storage::FirebaseStorage>(
            storageSettings, [auth]() -> QCoro::Task<std::string> { co_return co_await auth->getIdToken(); });
    }
    void TearDown() override
    {
        // The window goes first, and with it the screen, while auth_, db_ and storage_ are still
        // alive: as members they are destroyed only after TearDown.
        delete window_;
        AuthEndpoints::resetForTesting();
        test::drainEvents(1);
    }

    // Builds inputs that point at the fixture's clients through raw pointers, so they must not be
    // used after the fixture ends. A test can replace single callbacks before handing the result
    // to show().
    InvoicesProviderInputs inputs(SessionKind kind)
    {
        InvoicesProviderInputs s;
        s.db = db_.get();
        s.signedIn = [] { return true; };
        s.session = [kind] { return kind; };
        s.accountId = [] { return std::optional<QString>(kOwner); };
        firestore::Firestore* db = db_.get();
        // The counter goes up as soon as the callback is called, not when the companies arrive. A
        // count of zero therefore means the page never asked.
        s.companies = [this, db] {
            ++companyReads_;
            return CompanyService::getCompaniesForUser(kOwner, db);
        };
        // A fixed answer that touches no database, so it adds nothing to the read counts.
        s.accountVatRegistered = [](QString) -> QCoro::Task<bool> { co_return false; };
        storage::FirebaseStorage* storage = storage_.get();
        s.readObject = [storage](QString path) { return storage->getData(path.toStdString()); };
        auth::FirebaseAuth* auth = auth_.get();
        // Hands over a callback that fetches the token, not a token, so the login is asked at the
        // time the callback runs.
        s.api = [auth](const QString& account) -> std::optional<AuthedHttp> {
            return AuthedHttp::collaborator(account, [auth]() -> QCoro::Task<std::optional<QString>> {
                co_return QString::fromStdString(co_await auth->getIdToken());
            });
        };
        return s;
    }

    InvoicesScreen* show(SessionKind kind = SessionKind::owner) { return show(inputs(kind)); }

    InvoicesScreen* show(InvoicesProviderInputs inputs)
    {
        InvoicesScreenServices services;
        services.invoices = std::make_unique<InvoicesProvider>(std::move(inputs));
        // Taken before the move below. Moving a unique_ptr leaves the provider at the same
        // address, so holder_ stays good for as long as the screen keeps the provider.
        holder_ = services.invoices.get();
        services.saver = saver_;
        auto* screen = new InvoicesScreen(std::move(services));
        content_->layout()->addWidget(screen);
        return screen;
    }

    // Looks the widget up afresh on each poll, since it may be created or replaced while the page
    // loads. A match ends the wait once it is visible and has an area. The result is what the last
    // lookup found, and null when the name matched nothing.
    template <typename T = QWidget>
    T* waitFor(const QString& name, int timeoutMs = 8000)
    {
        T* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                found = window_->findChild<T*>(name);
                return found != nullptr && found->isVisible() && !found->rect().isEmpty();
            },
            timeoutMs);
        return found;
    }

    // ASSERT leaves the current function only, so a null widget marks the test as failed and
    // returns from here, while the calling test runs on. That lets callers nest waitFor() in the
    // call.
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // The owner's documents read since the last call, which starts the count again.
    int ownerReads()
    {
        HttpClient http;
        const HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/readCounts"));
        // One request both fetches the counts and sets them back, so each call covers the time
        // since the one before.
        const HttpResponse answer = runTask(http.postJson(url, Json{{"clear", true}}, headers));
        // A body that is not JSON, or that has no entry for the owner, gives 0.
        const Json counts = parseJson(answer.body).value_or(Json::object());
        const Json* owner = jsonObject(counts, kOwner.toStdString());
        return owner ? static_cast<int>(owner->value("rest", 0)) : 0;
    }

    // Every invoice of the owner, read around the page.
    QList<FiscalizedInvoice> allInvoices()
    {
        const firestore::QuerySnapshot snapshot =
            runTask(db_->collection("invoices").where("userId", "==", kOwner.toStdString()).get());
        QList<FiscalizedInvoice> invoices;
        for (const auto& document : snapshot.docs) {
            // The id is passed beside the fields because it is the document's name. It is also
            // what the row names are compared with.
            invoices.append(FiscalizedInvoice::fromFirestore(document.data(), QString::fromStdString(document.id())));
        }
        return invoices;
    }

    // The ids of the rows the table shows.
    QSet<QString> shownIds()
    {
        QSet<QString> ids;
        // The id is cut from the object name: "invoice-download-abc" gives "abc". A set is
        // returned, so comparisons ignore the order of the rows.
        for (QWidget* button : window_->findChildren<QWidget*>(QRegularExpression("^invoice-download-"))) {
            ids.insert(button->objectName().mid(QStringLiteral("invoice-download-").size()));
        }
        return ids;
    }

    // Opens the filter `name` and picks the choice labelled `label`, which shows `detail` when given.
    void pick(const QString& name, const QString& label, const QString& detail = {})
    {
        click(waitFor(name));
        ASSERT_NE(waitFor(QStringLiteral("merovin-choice-sheet")), nullptr);
        QWidget* choice = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The rows share one object name, so the accessible name tells them apart. Rows
                // that are hidden or have no area are passed over, as a click needs a laid-out
                // target. If two rows carry the label, the later one is taken.
                for (QWidget* row : window_->findChildren<QWidget*>(QStringLiteral("merovin-choice-row"))) {
                    if (row->accessibleName() == label && row->isVisible() && !row->rect().isEmpty()) {
                        choice = row;
                    }
                }
                return choice != nullptr;
            },
            5000))
            << label.toStdString();
        // The detail has to equal the full text of one of the row's labels; a label that merely
        // contains it does not count.
        if (!detail.isEmpty()) {
            QStringList texts;
            for (auto* text : choice->findChildren<MerovinText*>()) {
                texts << text->text();
            }
            EXPECT_TRUE(texts.contains(detail)) << texts.join('|').toStdString();
        }
        click(choice);
    }

    QWidget* window_ = nullptr;
    QWidget* content_ = nullptr;
    // The holder the last screen shown took.
    InvoicesProvider* holder_ = nullptr;
    // Members are destroyed in reverse order, so storage_ and db_ go before auth_, whose pointer
    // the token callback holds.
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    std::unique_ptr<storage::FirebaseStorage> storage_;
    // Shared with the screen, so a test can read the saved bytes and suggested names after the
    // page has used it.
    std::shared_ptr<FakeFileSaver> saver_ = std::make_shared<FakeFileSaver>();
    int companyReads_ = 0;
};

TEST_F(InvoicesScreenTest, ACollaboratorSeesTheOwnerOnlyNoticeAndNothingIsRead)
{
    show(SessionKind::collaborator);
    ASSERT_NE(waitFor(QStringLiteral("invoices-owner-only")), nullptr);
    // Gives a late read or a late table time to turn up. Without these rounds the two checks below
    // could pass just because nothing had run yet.
    test::drainEvents(5);
    EXPECT_EQ(companyReads_, 0);
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("invoices-table")), nullptr);
}

TEST_F(InvoicesScreenTest, TheOwnerSavesOneInvoiceWithItsStoredBytes)
{
    show();
    ASSERT_NE(waitFor(QStringLiteral("invoices-table")), nullptr);
    const QList<QWidget*> downloads = window_->findChildren<QWidget*>(QRegularExpression("^invoice-download-"));
    ASSERT_FALSE(downloads.isEmpty());
    const QString id = downloads.first()->objectName().mid(QStringLiteral("invoice-download-").size());
    const QString path = QStringLiteral("invoices/demo-owner/%1.pdf").arg(id);
    // Read from storage without the page, under the path made of the owner and the row's id.
    // Equality with the saved bytes shows that the page passes the file on unchanged.
    const QByteArray stored = runTask(storage_->getData(path.toStdString()));
    click(downloads.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver_->savedCount == 1; }, 8000));
    EXPECT_EQ(saver_->saved, stored);
    EXPECT_TRUE(saver_->suggestedNames.first().startsWith("Invoice-"));
    EXPECT_TRUE(saver_->suggestedNames.first().endsWith(".pdf"));
    EXPECT_EQ(saver_->extension, QStringLiteral("pdf"));
}

TEST_F(InvoicesScreenTest, DownloadAllMergesTheListedInvoices)
{
    show();
    ASSERT_NE(waitFor(QStringLiteral("invoices-table")), nullptr);
    // Counted before the click, since the suggested file name has to carry this number: with 4
    // rows it ends in "-4-invoices.pdf".
    const int rows = window_->findChildren<QWidget*>(QRegularExpression("^invoice-download-")).size();
    auto* all = waitFor<MerovinButton>(QStringLiteral("invoices-download-all"));
    click(all);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saver_->savedCount == 1; }, 15000));
    EXPECT_TRUE(saver_->suggestedNames.last().endsWith(QStringLiteral("-%1-invoices.pdf").arg(rows)))
        << saver_->suggestedNames.last().toStdString();
    QBuffer buffer(&saver_->saved);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument merged;
    merged.load(&buffer);
    // Checked as a range: 4 rows may give 1 to 4 pages. The lower bound also fails the test when
    // the bytes do not load as a PDF.
    EXPECT_GE(merged.pageCount(), 1);
    EXPECT_LE(merged.pageCount(), rows);
}

TEST_F(InvoicesScreenTest, CancellingAnInvoiceShowsTheCancellationInRedAndNoStornoOnEither)
{
    show();
    ASSERT_NE(waitFor(QStringLiteral("invoices-table")), nullptr);
    const QList<QWidget*> stornos = window_->findChildren<QWidget*>(QRegularExpression("^invoice-storno-"));
    ASSERT_FALSE(stornos.isEmpty());
    const QString id = stornos.first()->objectName().mid(QStringLiteral("invoice-storno-").size());
    // A cancellation adds a row of its own and leaves the cancelled one in place, so 5 rows must
    // become 6. The old number has to be taken before the click.
    const int before = window_->findChildren<QWidget*>(QRegularExpression("^invoice-download-")).size();
    click(stornos.first());
    auto* confirm = waitFor(QStringLiteral("invoice-storno-confirm"));
    // The details must be found before the confirmation is clicked.
    ASSERT_NE(waitFor(QStringLiteral("invoice-storno-details")), nullptr);
    click(confirm);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window_->findChildren<QWidget*>(QRegularExpression("^invoice-download-")).size() == before + 1; },
        10000));
    // Uses findChild without a visibility check, so a button that is merely hidden would fail this
    // too.
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("invoice-storno-") + id), nullptr);
    int red = 0;
    // Amounts that start with a minus must have the red colour. The count after the loop keeps the
    // test from passing when there is no such amount.
    for (auto* amount : window_->findChildren<MerovinText*>(QRegularExpression("^invoice-amount-"))) {
        if (amount->text().startsWith('-')) {
            EXPECT_EQ(amount->color(), QColor::fromRgb(0xFF5630)) << amount->text().toStdString();
            ++red;
        }
    }
    EXPECT_GE(red, 1);
}

TEST_F(InvoicesScreenTest, AFailedLoadShowsItsOwnTextAndRetryShowsTheInvoices)
{
    InvoicesProviderInputs failing = inputs(SessionKind::owner);
    // The count lives on the heap, so copies of the callback share it. The first call sees 0 and
    // throws; the second, made by the retry, sees 1 and reads the companies.
    auto reads = std::make_shared<int>(0);
    firestore::Firestore* db = db_.get();
    // The body is a coroutine, so the error is kept in the task and comes out where the page
    // awaits it, as a failed read would.
    failing.companies = [reads, db]() -> QCoro::Task<std::vector<Company>> {
        if ((*reads)++ == 0) {
            throw Error({"test", "unavailable"}, "companies unreachable");
        }
        co_return co_await CompanyService::getCompaniesForUser(kOwner, db);
    };
    show(std::move(failing));
    ASSERT_NE(waitFor(QStringLiteral("invoices-error")), nullptr);
    QStringList texts;
    for (auto* text : window_->findChildren<MerovinText*>()) {
        texts << text->text();
    }
    // The texts are joined because the message may be only part of a longer label.
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("companies unreachable"))) << texts.join('|').toStdString();
    click(waitFor(QStringLiteral("invoices-retry")));
    EXPECT_NE(waitFor(QStringLiteral("invoices-table")), nullptr);
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("invoices-error")), nullptr);
}

// The month button and the rows' dates in one script and one set of digits: the device's, whatever the
// interface language.
TEST_F(InvoicesScreenTest, MonthsAndRowDatesAreWrittenAlikeInTheDevicesLocale)
{
    // Set before the page is built, so its first labels already use them. The device's locale has
    // digits of its own and differs from the interface language, which makes it visible which of
    // the two a label follows.
    useWesternDigitsInDates();
    DateFormatter::setDeviceLocaleForTesting(QStringLiteral("ar_EG"));
    AppL10n::setLocale(AppLocale(QStringLiteral("sr"), QStringLiteral("Latn")));
    show();
    ASSERT_NE(waitFor(QStringLiteral("invoices-table")), nullptr);
    // The month is dereferenced next, so the wait covers both the counted months and a chosen one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder_->monthsCounted() && holder_->month(); }, 8000));
    const InvoiceMonth shown = *holder_->month();
    const QString expected = DateFormatter::formatMonthAndYear(shown.year, shown.month, QStringLiteral("ar_EG"));
    QStringList texts;
    for (auto* text : window_->findChildren<MerovinText*>()) {
        texts << text->text();
    }
    const QString all = texts.join('|');
    EXPECT_TRUE(all.contains(expected)) << all.toStdString();
    // QString::number writes ASCII digits, so finding the year this way shows that the month label
    // does not use the locale's own digits.
    EXPECT_TRUE(expected.contains(QString::number(shown.year))) << expected.toStdString();
    const QString rowDate = DateFormatter::formatDateTime(holder_->invoices().first().createdAtMs.value_or(0));
    EXPECT_TRUE(all.contains(rowDate)) << rowDate.toStdString();
    // isDigit() accepts the decimal digits of any script, and the limit lets ASCII ones through:
    // "3" passes, while U+0663 fails the test.
    for (const QChar c : all) {
        EXPECT_FALSE(c.isDigit() && c.unicode() > 0x7f) << "a native digit in " << all.toStdString();
    }

    // A change of the interface language keeps the choice and the device's month names.
    const InvoiceMonth last = holder_->months().last();
    pick(QStringLiteral("invoices-month-filter"), last.label);
    // Compared by key, because the label is text and the key identifies the month.
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder_->month() && holder_->month()->key() == last.key(); }, 8000));
    AppL10n::setLocale(AppLocale(QStringLiteral("de")));
    test::drainEvents(2);
    EXPECT_EQ(holder_->month()->key(), last.key());
    EXPECT_EQ(holder_->month()->label,
              DateFormatter::formatMonthAndYear(last.year, last.month, QStringLiteral("ar_EG")));
    // Both settings are global and TearDown does not touch them, so they are put back here.
    AppL10n::setLocale(AppLocale(QStringLiteral("en")));
    DateFormatter::setDeviceLocaleForTesting(QString());
}

// The ids of `invoices` in `month` (all when none) of `company`.
QSet<QString> idsIn(const QList<FiscalizedInvoice>& invoices, const std::optional<InvoiceMonth>& month,
                    const QString& company)
{
    QSet<QString> ids;
    // Uses the app's own filter, so the expected ids come from a full list of invoices and the
    // page's from what it loaded.
    for (const FiscalizedInvoice& invoice : invoicesInView(invoices, month, company)) {
        ids.insert(invoice.id);
    }
    return ids;
}

TEST_F(InvoicesScreenTest, ThePageReadsOnlyTheShownCompanyAndMonthAndFollowsASwitch)
{
    const QList<FiscalizedInvoice> all = allInvoices();
    std::vector<Company> companies = runTask(CompanyService::getCompaniesForUser(kOwner, db_.get()));
    // Two companies and two months are the least that leave something to switch to.
    ASSERT_GE(companies.size(), 2U);
    // Sorted by name without regard to case, because front() is then taken as the company the page
    // opens on.
    std::sort(companies.begin(), companies.end(),
              [](const Company& a, const Company& b) { return a.name.toLower() < b.name.toLower(); });
    const QList<InvoiceMonth> months = relabelledInvoiceMonths(invoiceMonthsOf(all), DateFormatter::deviceLocale());
    ASSERT_GE(months.size(), 2);
    const QDate today = QDate::currentDate();
    // The month built here has an empty label and a zero count; it serves only to form today's
    // key. When no invoice falls in the current month, the first month in the list is expected
    // instead.
    const InvoiceMonth shownMonth =
        invoiceMonthByKey(months, InvoiceMonth{today.year(), today.month(), {}, 0}.key()).value_or(months.first());
    // The other company with invoices in another month, so a switch changes the rows.
    const InvoiceMonth otherMonth = months.last();
    // The search starts at the second company to pass over the one the page opens on. The size
    // check above makes begin() + 1 valid.
    const auto withRows = std::find_if(companies.begin() + 1, companies.end(), [&](const Company& company) {
        return !idsIn(all, otherMonth, company.id).isEmpty();
    });
    ASSERT_NE(withRows, companies.end());
    const Company other = *withRows;
    // The result is dropped on purpose: the call clears the reads made by the test itself, which
    // would otherwise count against the page.
    ownerReads();

    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIds() == idsIn(all, shownMonth, companies.front().id); }, 8000))
        << shownIds().size();
    // The companies, the page's rows and at most two more (the first and last invoice, bounding the months).
    const int companyDocs = static_cast<int>(companies.size());
    const int firstReads = ownerReads();
    // With 2 companies and 3 rows, up to 7 reads pass. The next check also demands fewer reads
    // than loading all invoices would take: with 20 of them, fewer than 22.
    EXPECT_LE(firstReads, companyDocs + shownIds().size() + 2);
    EXPECT_LT(firstReads, companyDocs + all.size());

    // The month filter counts the month's invoices of every company.
    pick(QStringLiteral("invoices-month-filter"), otherMonth.label,
         QStringLiteral("Total Invoices: %1").arg(otherMonth.count));
    const QSet<QString> monthRows = idsIn(all, otherMonth, companies.front().id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIds() == monthRows; }, 8000));
    // One read per shown row at most, so a month switch that read the companies again as well as
    // its rows would fail. The call also restarts the count for the next step.
    EXPECT_LE(ownerReads(), monthRows.size());

    pick(QStringLiteral("invoices-company-filter"), other.name);
    const QSet<QString> companyRows = idsIn(all, otherMonth, other.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIds() == companyRows; }, 8000));
    EXPECT_LE(ownerReads(), companyRows.size());

    pick(QStringLiteral("invoices-month-filter"), QStringLiteral("All months"));
    // No month means no limit by month, so these are all of the chosen company's invoices.
    const QSet<QString> allRows = idsIn(all, std::nullopt, other.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIds() == allRows; }, 8000));
    EXPECT_LE(ownerReads(), allRows.size());
}

} // namespace
