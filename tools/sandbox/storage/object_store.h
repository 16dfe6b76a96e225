#pragma once

#include "platform/json/json.h"
#include "platform/sqlite/sqlite_database.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace merovin::sandbox {

struct StoredObject {
    QString bucket;
    QString name;
    QString owner; // the account that owns it; empty for shared default art
    QString contentType;
    qint64 size = 0;
    QByteArray md5; // raw digest
    qint64 generation = 0;
    qint64 createdNs = 0;
    qint64 updatedNs = 0;
    QString downloadToken;
    QString file; // the name of its bytes' file in the objects folder
    qint64 metageneration = 1;
    // What clients set besides the bytes and the type, by the service's JSON names: cacheControl,
    // contentDisposition, contentEncoding, contentLanguage and the custom `metadata` map of strings.
    Json settable = Json::object();
};

// Object metadata in the database and bytes in owner-only files of the data folder, each file named by the
// SHA-256 of bucket and name and a random suffix, so that no object name ever becomes part of a file path.
// A write puts the bytes in a new file, commits the metadata row, then removes the old file: a crash at any
// point leaves the old or the new object whole. Opening removes files no row refers to.
class ObjectStore {
public:
    ObjectStore(SqliteDatabase& db, QString objectsFolder);

    std::optional<StoredObject> find(const QString& bucket, const QString& name);
    // Writes the bytes and the metadata (size, digest, generation, times and a download token are set here).
    // Throws when either cannot be written; the stored object is then unchanged.
    StoredObject put(const QString& bucket, const QString& name, const QString& owner, const QString& contentType,
                     const QByteArray& bytes, qint64 nowNs, const Json& settable = Json::object());
    // Replaces the content type and the settable metadata of a stored object; the next metageneration.
    StoredObject updateMetadata(const StoredObject& object, const QString& contentType, const Json& settable,
                                qint64 nowNs);
    // The objects of the bucket whose names start with `prefix`, in name order.
    std::vector<StoredObject> list(const QString& bucket, const QString& prefix);
    std::optional<QByteArray> read(const StoredObject& object);
    void remove(const QString& bucket, const QString& name);

    // Non-empty, at most 1024 bytes of UTF-8, no control characters.
    static bool validName(const QString& name);

private:
    // The file name of objects stored before each write had a file of its own.
    static QString legacyFileOf(const QString& bucket, const QString& name);
    QString pathOf(const QString& file) const;
    static StoredObject objectOf(const QString& bucket, SqliteStatement& row);
    void removeUnreferencedFiles();
    SqliteDatabase& db_;
    QString folder_;
};

} // namespace merovin::sandbox
