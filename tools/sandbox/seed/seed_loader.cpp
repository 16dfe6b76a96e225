/*
 * Turns a parsed seed into stored accounts, documents and objects, in that order, through the
 * services in SeedTargets. Accounts and objects are written one by one as they are read, while
 * documents are first collected and then committed together, so a bad document path or value stops
 * the load before any document is written. Every failure leaves as an exception, and loadSeed
 * opens no transaction of its own, so a caller that wants all or nothing has to hold one around
 * the call.
 */
#include "tools/sandbox/seed/seed_loader.h"

#include "platform/firebase/documents/resource_path.h"
#include "platform/json/json.h"
#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/auth_service.h"
#include "tools/sandbox/firestore/document_service.h"
#include "tools/sandbox/seed/seed_values.h"
#include "tools/sandbox/storage/object_store.h"

#include <QFile>
#include <stdexcept>

namespace merovin::sandbox {

Json readSeedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read seed " + path.toStdString());
    }
    auto seed = parseJson(file.readAll());
    // Text that does not parse and JSON that is not an object at its top level end in the same
    // error.
    if (!seed || !seed->is_object()) {
        throw std::runtime_error("seed is not a JSON object: " + path.toStdString());
    }
    return *seed;
}

void loadSeed(const Json& seed, SeedTargets targets)
{
    if (const Json* accounts = jsonArray(seed, "accounts")) {
        for (const Json& account : *accounts) {
            Account created = targets.auth.createAccount(QString::fromStdString(jsonString(account, "uid", "")),
                                                         QString::fromStdString(jsonString(account, "email", "")),
                                                         QString::fromStdString(jsonString(account, "password", "")),
                                                         QString::fromStdString(jsonString(account, "displayName", "")),
                                                         jsonBool(account, "emailVerified", false));
            // createAccount takes no disabled flag, so a disabled account is created first and
            // then saved a second time.
            if (jsonBool(account, "disabled", false)) {
                created.disabled = true;
                targets.accounts.save(created);
            }
        }
    }
    if (const Json* documents = jsonObject(seed, "documents")) {
        // The clock is read once, before the loop, so "now" in the first and the last document is
        // the same millisecond.
        const SeedClock clock{targets.clock.nowMs(), targets.zone};
        const firestore::DatabaseId database{targets.projectId};
        std::vector<firestore::Write> writes;
        for (const auto& [path, fields] : documents->items()) {
            const auto parsed = firestore::ResourcePath::tryParse(path);
            if (!parsed || !parsed->isDocument()) {
                throw std::invalid_argument("not a document path: " + path);
            }
            firestore::Write write;
            write.update.name = database.resourceName(*parsed);
            try {
                write.update.fields = seedFields(fields, clock);
            } catch (const std::invalid_argument& error) {
                // seedFields knows only the path inside the document; the document's own path is
                // put in front here.
                throw std::invalid_argument("seed document " + path + ", " + error.what());
            }
            writes.push_back(std::move(write));
        }
        targets.documents.commit(database, writes, nullptr);
    }
    if (const Json* objects = jsonArray(seed, "objects")) {
        for (const Json& object : *objects) {
            const QString name = QString::fromStdString(jsonString(object, "name", ""));
            if (!ObjectStore::validName(name)) {
                throw std::invalid_argument("bad object name in seed");
            }
            QByteArray bytes = QByteArray::fromStdString(jsonString(object, "text", ""));
            // When an object has both "text" and "base64", the latter wins.
            if (const auto base64 = jsonString(object, "base64")) {
                bytes = QByteArray::fromBase64(QByteArray::fromStdString(*base64));
            }
            // The clock's milliseconds are scaled to nanoseconds: 5 ms become 5,000,000.
            targets.objects.put(QString::fromStdString(jsonString(object, "bucket", "")), name,
                                QString::fromStdString(jsonString(object, "owner", "")),
                                QString::fromStdString(jsonString(object, "contentType", "")), bytes,
                                targets.clock.nowMs() * 1'000'000LL);
        }
    }
}

} // namespace merovin::sandbox
