/*
 * Supplies a report's events, passes and wallets from an in-memory book per account, to spare
 * later reports a full read. fill drives it: it starts the change log, adopts what readAhead
 * prepared, lets catchUp update the books, then loads what is missing and cuts out the window.
 * Events come from analytics_events, a table that triggers keep in step with the documents; passes
 * and members come from the documents themselves. When versions and log disagree, the books are
 * dropped and read anew. Filled inputs point into a book, so they must be used before the next
 * fill.
 */
#include "tools/sandbox/analytics/analytics_ledger.h"

#include "platform/firebase/firestore/wire_format.h"
#include "platform/json/json.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/body_values.h"

#include <QDateTime>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

// The triggers in startLog name the same three collections. catchUp weighs the versions summed
// over this list against the logged rows, so the two must agree.
const char* const kCollections[] = {"passes", "members", "scan_events"};
constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// The events kept before a report's end: its 90-day range, the period before it and a day.
constexpr std::int64_t kKeptDays = 181;
// Past this many changes since the last report, the accounts are read anew.
constexpr std::int64_t kMostChangesTakenIn = 20000;

std::optional<double> numberOf(const Map& fields, std::string_view key)
{
    const Value* value = fields.find(key);
    return value && value->isNumber() ? std::optional<double>(value->asNumber()) : std::nullopt;
}

std::int64_t millisOf(const Map& fields, std::string_view key)
{
    const Value* value = fields.find(key);
    if (value && value->isNumber()) {
        return static_cast<std::int64_t>(value->asNumber());
    }
    if (value && value->isTimestamp()) {
        return value->asTimestamp().toMillis();
    }
    return 0;
}

std::optional<std::int64_t> validUntilOf(const Map& pass)
{
    const Value* custom = pass.find("customFields");
    if (!custom || !custom->isMap()) {
        return std::nullopt;
    }
    const std::string text = fieldText(custom->asMap(), "validUntil");
    const QDateTime until = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    return until.isValid() ? std::optional<std::int64_t>(until.toMSecsSinceEpoch()) : std::nullopt;
}

AnalyticsEventType typeOf(const std::string& type)
{
    // An event without a type counts as a scan; a type not listed here, such as multisport_visit,
    // becomes other.
    static const std::map<std::string, AnalyticsEventType, std::less<>> types = {
        {"", AnalyticsEventType::scan},
        {"scan", AnalyticsEventType::scan},
        {"stamp", AnalyticsEventType::stamp},
        {"redeem", AnalyticsEventType::redeem},
        {"balance", AnalyticsEventType::balance},
        {"wallet_registered", AnalyticsEventType::walletRegistered},
        {"wallet_unregistered", AnalyticsEventType::walletUnregistered}};
    const auto found = types.find(type);
    return found == types.end() ? AnalyticsEventType::other : found->second;
}

// A stamp event adds at least one: 3 to 5 gives 2, but a fall from 9 to 0 gives max(1, -9) = 1. A
// balance event keeps its sign, so 120 to 80 gives -40. Other types leave both amounts at 0.
void setAmounts(AnalyticsEvent& event, const std::string& type, double before, double after)
{
    if (type == "stamp") {
        event.stampsAdded = std::max<std::int64_t>(1, static_cast<std::int64_t>(after - before));
    } else if (type == "balance") {
        event.pointsDelta = after - before;
    }
}

// What analytics_events keeps of a scan_events document's fields (as stored): the texts, the validity, the time in
// milliseconds when it is a number, and the payload's numbers as texts that read back exactly.
const char* const kEventColumns = R"(
  json_extract(f, '$.userId.stringValue'), json_extract(f, '$.templateId.stringValue'),
  COALESCE(json_extract(f, '$.passId.stringValue'), ''), COALESCE(json_extract(f, '$.eventType.stringValue'), ''),
  COALESCE(json_extract(f, '$.isValid.booleanValue'), 0),
  CASE WHEN json_extract(f, '$.scanTime.integerValue') IS NOT NULL
         THEN CAST(json_extract(f, '$.scanTime.integerValue') AS INTEGER)
       WHEN json_type(f, '$.scanTime.doubleValue') IN ('integer', 'real')
         THEN CAST(json_extract(f, '$.scanTime.doubleValue') AS INTEGER) END,
  COALESCE(json_extract(f, '$.locationId.stringValue'), ''), COALESCE(json_extract(f, '$.walletType.stringValue'), ''),
  CASE WHEN json_extract(f, '$.payload.mapValue.fields.before.integerValue') IS NOT NULL
         THEN printf('%.17g', CAST(json_extract(f, '$.payload.mapValue.fields.before.integerValue') AS INTEGER))
       WHEN json_type(f, '$.payload.mapValue.fields.before.doubleValue') IN ('integer', 'real')
         THEN printf('%.17g', json_extract(f, '$.payload.mapValue.fields.before.doubleValue')) END,
  CASE WHEN json_extract(f, '$.payload.mapValue.fields.after.integerValue') IS NOT NULL
         THEN printf('%.17g', CAST(json_extract(f, '$.payload.mapValue.fields.after.integerValue') AS INTEGER))
       WHEN json_type(f, '$.payload.mapValue.fields.after.doubleValue') IN ('integer', 'real')
         THEN printf('%.17g', json_extract(f, '$.payload.mapValue.fields.after.doubleValue')) END)";

// The columns Book::eventOf reads, in its order.
const char* const kEventRow = "pass, type, valid, ms, location, wallet, before, after, template";

// Cuts at the first slash: passes/p1 gives p1. Without a slash find gives npos, npos + 1 wraps to
// 0 and the whole text comes back.
std::string idOf(const std::string& path)
{
    return path.substr(path.find('/') + 1);
}

// Numbers for texts met again and again (pass ids, locations, templates, wallets).
struct Numbers {
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::int32_t> numbers;

    // The next number is the count of texts so far, so numbers index texts directly: a, b, a give
    // 0, 1, 0. Nothing is ever removed, hence a number stays good for the life of its book.
    std::int32_t of(const std::string& text)
    {
        const auto [at, added] = numbers.emplace(text, std::int32_t(texts.size()));
        if (added) {
            texts.push_back(text);
        }
        return at->second;
    }
    std::optional<std::int32_t> find(const std::string& text) const
    {
        const auto at = numbers.find(text);
        return at == numbers.end() ? std::nullopt : std::optional<std::int32_t>(at->second);
    }
};

struct LedgerPass {
    std::string templateId;
    AnalyticsPass pass; // its name as of namesVersion
    // -1 is below the book's starting 0, so fill looks the name up the first time it hands the
    // pass out.
    std::int64_t namesVersion = -1;
};

struct LedgerEvent {
    AnalyticsEvent event;
    std::int32_t templateNumber = 0;
    std::int32_t wallet = 0; // among the wallets; 0 when the event names none
};

bool earlier(const LedgerEvent& a, const LedgerEvent& b)
{
    return a.event.ms < b.event.ms;
}

} // namespace

struct AnalyticsLedger::Book {
    std::map<std::string, LedgerPass> passes;           // by id
    std::unordered_map<std::string, std::string> names; // members' names by id
    std::int64_t namesVersion = 0;                      // moves whenever a name changes
    bool eventsLoaded = false;
    std::int64_t eventsFrom = 0;     // the events loaded are those of this time and after
    std::vector<LedgerEvent> events; // oldest first, those of one time by path
    Numbers passIds;
    Numbers locations;
    Numbers templates;
    Numbers wallets;

    // Takes number 0 for the empty text, so that a wallet of 0 means the event names none.
    Book() { wallets.of(""); }

    // Adds the pass or replaces the one of the same id. The new entry starts with namesVersion -1,
    // so fill sets its name later; the number from passIds is the same as before.
    void putPass(const StoredDocument& document)
    {
        const Map& fields = document.fields;
        LedgerPass entry;
        entry.templateId = fieldText(fields, "templateId");
        AnalyticsPass& pass = entry.pass;
        pass.id = idOf(document.path);
        pass.key = passIds.of(pass.id);
        pass.memberId = fieldText(fields, "memberId");
        pass.createdMs = millisOf(fields, "created");
        pass.walletType = fieldText(fields, "walletType");
        if (const auto collected = numberOf(fields, "collectedStamps")) {
            pass.stamps = static_cast<std::int64_t>(*collected);
        }
        pass.points = numberOf(fields, "pointsBalance");
        pass.scanCount = static_cast<std::int64_t>(numberOf(fields, "scanCount").value_or(0));
        pass.planId = fieldText(fields, "membershipPlanId");
        pass.validUntilMs = validUntilOf(fields);
        passes[pass.id] = std::move(entry);
    }

    // A row of the event columns (kEventRow).
    LedgerEvent eventOf(const SqliteStatement& row)
    {
        const auto number = [&row](int column) {
            return row.columnIsNull(column)
                       ? std::nullopt
                       : std::optional<double>(std::strtod(row.columnText(column).c_str(), nullptr));
        };
        LedgerEvent entry;
        AnalyticsEvent& event = entry.event;
        event.pass = passIds.of(row.columnText(0));
        const std::string type = row.columnText(1);
        event.type = typeOf(type);
        event.valid = row.columnInt(2) == 1;
        event.ms = row.columnInt(3);
        event.location = locations.of(row.columnText(4));
        entry.wallet = wallets.of(row.columnText(5));
        const double before = number(6).value_or(0);
        // A missing after is taken as before, so a balance event without it changes nothing, while
        // a stamp event still counts one stamp.
        setAmounts(event, type, before, number(7).value_or(before));
        entry.templateNumber = templates.of(row.columnText(8));
        return entry;
    }
};

AnalyticsLedger::AnalyticsLedger(DocumentStore& documents) : documents_(documents)
{
    // The activity log as columns, kept by triggers on every write of any connection; filled from the documents
    // when first made.
    auto known = documents_.database().prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'analytics_events'");
    known.step();
    const bool made = known.columnInt(0) > 0;
    const std::string columns = "(path, account, template, pass, type, valid, ms, location, wallet, before, after)";
    const std::string select = std::string("SELECT p, ") + kEventColumns;
    // Table, triggers and first filling are committed together. A table left behind without its
    // rows would count as made on the next start and would stay unfilled.
    SqliteTransaction transaction(documents_.database());
    // An insert replaces a row of the same path, because SQLite fires no delete trigger for a row
    // displaced by INSERT OR REPLACE unless recursive triggers are on. An update removes the row
    // of the old path first, so a document that is renamed or leaves scan_events leaves nothing
    // behind.
    documents_.database().exec(
        "CREATE TABLE IF NOT EXISTS analytics_events(path TEXT PRIMARY KEY, account TEXT, template TEXT, pass TEXT, "
        "type TEXT, valid INTEGER, ms INTEGER, location TEXT, wallet TEXT, before TEXT, after TEXT) WITHOUT ROWID;\n"
        "CREATE TRIGGER IF NOT EXISTS analytics_events_inserted AFTER INSERT ON documents "
        "WHEN NEW.collection = 'scan_events' BEGIN INSERT OR REPLACE INTO analytics_events" +
        columns + " " + select +
        " FROM (SELECT NEW.path AS p, NEW.fields AS f); END;\n"
        "CREATE TRIGGER IF NOT EXISTS analytics_events_updated AFTER UPDATE ON documents "
        "WHEN OLD.collection = 'scan_events' OR NEW.collection = 'scan_events' BEGIN "
        "DELETE FROM analytics_events WHERE path = OLD.path; INSERT OR REPLACE INTO analytics_events" +
        columns + " " + select +
        " FROM (SELECT NEW.path AS p, NEW.fields AS f) WHERE NEW.collection = 'scan_events'; END;\n"
        "CREATE TRIGGER IF NOT EXISTS analytics_events_deleted AFTER DELETE ON documents "
        "WHEN OLD.collection = 'scan_events' BEGIN DELETE FROM analytics_events WHERE path = OLD.path; END;");
    if (!made) {
        documents_.database().exec(
            "INSERT OR REPLACE INTO analytics_events" + columns + " " + select +
            " FROM (SELECT path AS p, fields AS f FROM documents WHERE collection = 'scan_events')");
    }
    transaction.commit();
}

AnalyticsLedger::~AnalyticsLedger()
{
    // The flag goes up before the wait so that the worker ends soon: it looks at the flag before
    // each account and after every 65536 events.
    if (readAhead_.valid()) {
        stopReadAhead_->store(true);
        readAhead_.wait();
    }
}

void AnalyticsLedger::readAhead(const QString& databaseFile, std::int64_t nowMs)
{
    // The log has to run before the snapshot is taken; a write falling between the two would
    // otherwise be in neither.
    if (!logging_) {
        startLog();
    }
    // The worker's snapshot is taken here, before any write is served: what is written after it is in the log.
    auto db = std::make_shared<SqliteDatabase>(databaseFile);
    // BEGIN alone reads nothing in SQLite. The query for the owners is the first read, and it
    // fixes the state that all later reads of this transaction see.
    db->exec("BEGIN");
    std::vector<std::string> owners;
    {
        auto accounts = db->prepare("SELECT DISTINCT value FROM field_index WHERE collection = 'templates' AND "
                                    "field = 'userId' ORDER BY value");
        while (accounts.step()) {
            owners.push_back(accounts.columnText(0));
        }
    }
    const std::int64_t fromMs = nowMs - kKeptDays * kDayMs;
    stopReadAhead_ = std::make_shared<std::atomic<bool>>(false);
    // The worker gets copies and shared pointers but not the ledger itself, so it touches no
    // member while reports go on. Its books reach the ledger only through the future.
    readAhead_ = std::async(std::launch::async, [db, owners, fromMs, stop = stopReadAhead_] {
        Books books;
        for (const std::string& account : owners) {
            if (stop->load()) {
                break;
            }
            std::unique_ptr<Book> book = readBook(*db, account);
            loadEvents(*db, *book, account, fromMs, stop.get());
            books[account] = std::move(book);
        }
        db->exec("COMMIT");
        return books;
    });
}

void AnalyticsLedger::adoptReadAhead()
{
    if (!readAhead_.valid()) {
        return;
    }
    try {
        // get waits for an unfinished worker and passes on its exception. It also empties the
        // future, so later calls return at the top.
        Books books = readAhead_.get();
        for (auto& [account, book] : books) {
            // A book whose event reading was stopped is passed over, as its events are missing.
            if (book->eventsLoaded) {
                books_.try_emplace(account, std::move(book));
            }
        }
    } catch (const std::exception& error) {
        // Each report reads its account itself instead.
        qWarning("sandbox: the analytics could not be read ahead: %s", error.what());
    }
}

AnalyticsLedger::Book& AnalyticsLedger::bookOf(const std::string& account)
{
    auto& book = books_[account];
    if (!book) {
        book = readBook(documents_.database(), account);
    }
    return *book;
}

std::unique_ptr<AnalyticsLedger::Book> AnalyticsLedger::readBook(SqliteDatabase& db, const std::string& account)
{
    auto book = std::make_unique<Book>();
    forEachOwn(db, "members", account, {"name"}, [&book](const StoredDocument& member) {
        book->names[idOf(member.path)] = fieldText(member.fields, "name");
    });
    forEachOwn(db, "passes", account,
               {"templateId", "memberId", "created", "walletType", "collectedStamps", "pointsBalance", "scanCount",
                "membershipPlanId", "customFields.validUntil"},
               [&book](const StoredDocument& pass) { book->putPass(pass); });
    return book;
}

void AnalyticsLedger::forEachOwn(SqliteDatabase& db, const char* collection, const std::string& account,
                                 const std::vector<std::string>& fields,
                                 const std::function<void(const StoredDocument&)>& visit)
{
    // Only the fields named are taken out of each stored document ("a.b": field b of map a), by SQLite's JSON
    // reader, which is far quicker than decoding the documents whole.
    // With two paths or more json_extract answers a list (userId makes sure of that).
    std::string sql = "SELECT d.path, json_extract(d.fields, '$.userId'";
    // customFields.validUntil becomes $.customFields.mapValue.fields.validUntil, following the
    // stored nesting. The names go into the SQL as text, so they must be fixed ones such as
    // readBook's, whereas collection and account are bound.
    for (const std::string& field : fields) {
        const auto dot = field.find('.');
        sql += dot == std::string::npos
                   ? ", '$." + field + "'"
                   : ", '$." + field.substr(0, dot) + ".mapValue.fields." + field.substr(dot + 1) + "'";
    }
    // In SQLite CROSS JOIN fixes the order of the join: the index entries of the account come
    // first, then each document by its path.
    sql += ") FROM field_index v CROSS JOIN documents d WHERE v.collection = ? AND v.field = 'userId' AND v.value = ? "
           "AND d.path = v.path ORDER BY d.path";
    auto rows = db.prepare(sql);
    rows.bind(1, std::string_view(collection)).bind(2, std::string_view(account));
    while (rows.step()) {
        StoredDocument document;
        document.path = rows.columnText(0);
        const Json values = Json::parse(rows.columnText(1));
        for (std::size_t i = 0; i < fields.size() && i + 1 < values.size(); ++i) {
            const Json& value = values[i + 1];
            // A field the document lacks comes back as JSON null and is left unset, so that
            // looking it up finds nothing.
            if (value.is_null()) {
                continue;
            }
            const std::string& field = fields[i];
            const auto dot = field.find('.');
            if (dot == std::string::npos) {
                document.fields.set(field, firestore::decodeValue(value));
            } else {
                document.fields.set(field.substr(0, dot), Map{{field.substr(dot + 1), firestore::decodeValue(value)}});
            }
        }
        visit(document);
    }
}

// Replaces the book's events with those from fromMs on. Rows without a time have a NULL ms, which
// fails the comparison and keeps them out.
void AnalyticsLedger::loadEvents(SqliteDatabase& db, Book& book, const std::string& account, std::int64_t fromMs,
                                 const std::atomic<bool>* stop)
{
    book.events.clear();
    auto rows = db.prepare(std::string("SELECT ") + kEventRow +
                           " FROM analytics_events WHERE account = ? AND ms >= ? ORDER BY path");
    rows.bind(1, std::string_view(account)).bind(2, fromMs);
    while (rows.step()) {
        book.events.push_back(book.eventOf(rows));
        // The low 16 bits are zero at 65536, 131072 and so on, which keeps the flag from being
        // read for each row. A fresh book stopped here stays unmarked, and adoptReadAhead skips
        // it.
        if (stop && (book.events.size() & 0xffff) == 0 && stop->load()) {
            book.events.clear();
            return;
        }
    }
    // Read by path: those of one time stay in that order.
    std::stable_sort(book.events.begin(), book.events.end(), earlier);
    book.eventsLoaded = true;
    book.eventsFrom = fromMs;
}

// Sets up the log that catchUp reads. The insert trigger runs before the write, while a row about
// to be replaced can still be seen, so fresh is 1 only for a path that did not exist. An update
// logs the old and the new path, so that neither place is missed when a document is renamed.
void AnalyticsLedger::startLog()
{
    // Temporary: kept on this connection only, for as long as it is open, from the first report on.
    documents_.database().exec(R"(
CREATE TEMP TABLE IF NOT EXISTS analytics_changes(seq INTEGER PRIMARY KEY, path TEXT NOT NULL, fresh INTEGER NOT NULL);
DELETE FROM analytics_changes;
CREATE TEMP TRIGGER IF NOT EXISTS analytics_inserted BEFORE INSERT ON main.documents
  WHEN NEW.collection IN ('passes', 'members', 'scan_events') BEGIN
  INSERT INTO analytics_changes(path, fresh)
    VALUES(NEW.path, NOT EXISTS (SELECT 1 FROM documents WHERE path = NEW.path));
END;
CREATE TEMP TRIGGER IF NOT EXISTS analytics_updated AFTER UPDATE ON main.documents
  WHEN OLD.collection IN ('passes', 'members', 'scan_events') OR NEW.collection IN ('passes', 'members', 'scan_events')
  BEGIN
  INSERT INTO analytics_changes(path, fresh) VALUES(OLD.path, 0);
  INSERT INTO analytics_changes(path, fresh) VALUES(NEW.path, 0);
END;
CREATE TEMP TRIGGER IF NOT EXISTS analytics_deleted AFTER DELETE ON main.documents
  WHEN OLD.collection IN ('passes', 'members', 'scan_events') BEGIN
  INSERT INTO analytics_changes(path, fresh) VALUES(OLD.path, 0);
END;
)");
    for (const char* collection : kCollections) {
        versions_ += documents_.collectionVersion(collection);
    }
    logging_ = true;
}

void AnalyticsLedger::catchUp()
{
    std::int64_t versions = 0;
    for (const char* collection : kCollections) {
        versions += documents_.collectionVersion(collection);
    }
    std::int64_t last = seen_;
    std::int64_t changes = 0;
    bool eventsChanged = false;
    std::vector<std::string> freshEvents;
    std::set<std::string> others;
    {
        auto rows =
            documents_.database().prepare("SELECT seq, path, fresh FROM analytics_changes WHERE seq > ? ORDER BY seq");
        rows.bind(1, seen_);
        while (rows.step()) {
            last = rows.columnInt(0);
            ++changes;
            const std::string path = rows.columnText(1);
            if (path.rfind("scan_events/", 0) == 0) {
                // An event can be slotted in only when its path is new: the book keeps no path
                // with an event, so a changed or deleted one cannot be found there.
                if (rows.columnInt(2) != 0) {
                    freshEvents.push_back(path);
                } else {
                    eventsChanged = true;
                }
            } else {
                others.insert(path);
            }
        }
    }
    // With versions_ at 40 and three rows read, the sum must be 43; at 44 the log does not account
    // for every change and the books go. Exactly 20000 changes are still taken in, 20001 are not.
    if (versions != versions_ + changes || changes > kMostChangesTakenIn) {
        // Written by another connection (what it wrote is not in the log), or so much that reading anew is quicker.
        books_.clear();
    } else {
        for (const std::string& path : others) {
            takeIn(path);
        }
        // One changed event drops the events of every book, as the log does not say whose it was.
        // fill loads them again for the account it is asked about.
        for (auto& [account, book] : books_) {
            if (eventsChanged) {
                book->eventsLoaded = false;
                book->events.clear();
            }
        }
        // After such a drop the fresh events need no insertion, since the reload reads them from
        // analytics_events with the rest.
        if (!eventsChanged) {
            for (const std::string& path : freshEvents) {
                takeIn(path);
            }
        }
    }
    if (last > seen_) {
        documents_.database().prepare("DELETE FROM analytics_changes WHERE seq <= ?").bind(1, last).run();
    }
    seen_ = last;
    versions_ = versions;
}

void AnalyticsLedger::takeIn(const std::string& path)
{
    const std::string id = idOf(path);
    const bool event = path.rfind("scan_events/", 0) == 0;
    const bool member = path.rfind("members/", 0) == 0;
    // The log has the path and not the former owner, so the id is taken out of every book first. A
    // document that moved from one account to another thus does not stay in the old book.
    if (!event) {
        for (auto& [account, book] : books_) {
            if (member) {
                book->names.erase(id);
                ++book->namesVersion;
            } else {
                book->passes.erase(id);
            }
        }
    }
    const std::optional<StoredDocument> document = documents_.get(path);
    if (!document) {
        return;
    }
    const auto found = books_.find(fieldText(document->fields, "userId"));
    // Without a book for the owner nothing is added, because bookOf reads the present state when
    // one is needed.
    if (found == books_.end()) {
        return;
    }
    Book& book = *found->second;
    if (member) {
        book.names[id] = fieldText(document->fields, "name");
        ++book.namesVersion;
    } else if (!event) {
        book.putPass(*document);
    } else if (book.eventsLoaded) {
        auto row = documents_.database().prepare(std::string("SELECT ") + kEventRow +
                                                 " FROM analytics_events WHERE path = ? AND ms IS NOT NULL");
        row.bind(1, std::string_view(path));
        if (row.step()) {
            const LedgerEvent entry = book.eventOf(row);
            // upper_bound gives the place after events of the same time, which keeps the list
            // sorted for the searches in fill.
            book.events.insert(std::upper_bound(book.events.begin(), book.events.end(), entry, earlier), entry);
        }
    }
}

// The window runs from fromMs to toMs with both ends included. Events and passes are appended, so
// inputs should come in without any.
void AnalyticsLedger::fill(const std::string& account, const std::vector<std::string>& templates, std::int64_t fromMs,
                           std::int64_t toMs, AnalyticsInputs& inputs)
{
    if (!logging_) {
        startLog();
    }
    // Adopted before catchUp, so that writes made since the worker's snapshot are applied to its
    // books too.
    adoptReadAhead();
    catchUp();
    Book& book = bookOf(account);
    if (!book.eventsLoaded || fromMs < book.eventsFrom) {
        // Enough for the longest range at this time, so that switching ranges reads nothing again.
        loadEvents(documents_.database(), book, account, std::min(fromMs, toMs - kKeptDays * kDayMs));
    }
    const std::set<std::string> wantedIds(templates.begin(), templates.end());
    // Marks by number spare the loop below a text comparison for each event. find is used, as a
    // template without events has no number and needs none.
    std::vector<char> wanted(book.templates.texts.size(), 0);
    for (const std::string& id : templates) {
        if (const auto number = book.templates.find(id)) {
            wanted[std::size_t(*number)] = 1;
        }
    }
    // The wallet of each pass's latest event of the window that names one.
    std::vector<std::pair<std::int64_t, std::int32_t>> latestWallet(book.passIds.texts.size(), {0, -1});
    // Only the time of these probes counts. lower_bound takes in events at exactly fromMs, and
    // upper_bound those at toMs.
    const LedgerEvent from{AnalyticsEvent{fromMs}};
    const auto first = std::lower_bound(book.events.begin(), book.events.end(), from, earlier);
    const auto last = std::upper_bound(first, book.events.end(), LedgerEvent{AnalyticsEvent{toMs}}, earlier);
    inputs.events.reserve(std::size_t(last - first));
    for (auto at = first; at != last; ++at) {
        if (!wanted[std::size_t(at->templateNumber)]) {
            continue;
        }
        inputs.events.push_back(at->event);
        if (at->wallet != 0) {
            auto& latest = latestWallet[std::size_t(at->event.pass)];
            // With >= the later in order wins among events of one time. An unregistration stores
            // 0: google at 100 and an unregistration naming google at 200 leave the pass with no
            // wallet.
            if (at->event.ms >= latest.first) {
                latest = {at->event.ms, at->event.type == AnalyticsEventType::walletUnregistered ? 0 : at->wallet};
            }
        }
    }
    inputs.scannedWallets.assign(latestWallet.size(), nullptr);
    for (std::size_t i = 0; i < latestWallet.size(); ++i) {
        if (latestWallet[i].second > 0) {
            inputs.scannedWallets[i] = &book.wallets.texts[std::size_t(latestWallet[i].second)];
        }
    }
    for (auto& [id, entry] : book.passes) {
        if (wantedIds.count(entry.templateId) == 0) {
            continue;
        }
        // A name is looked up again only after some name in the book has changed, or for a pass
        // new to the book. A pass whose member is unknown gets an empty name.
        if (entry.namesVersion != book.namesVersion) {
            const auto name = book.names.find(entry.pass.memberId);
            entry.pass.name = name != book.names.end() ? name->second : std::string();
            entry.namesVersion = book.namesVersion;
        }
        // Points into the book's map, whose nodes stay put while others are added, but catchUp may
        // replace or erase the pass at the next fill.
        inputs.passes.push_back(&entry.pass);
    }
    // Counts ids known from events alone as well, so each event's pass number stays below it and
    // fits scannedWallets.
    inputs.passKeys = book.passIds.texts.size();
    inputs.locationIds = book.locations.texts;
}

} // namespace merovin::sandbox
