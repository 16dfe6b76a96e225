#include "tools/sandbox/storage/object_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>
#include <stdexcept>

namespace merovin::sandbox {

ObjectStore::ObjectStore(SqliteDatabase& db, QString objectsFolder) : db_(db), folder_(std::move(objectsFolder))
{
    QDir().mkpath(folder_);
    db_.exec(R"(
CREATE TABLE IF NOT EXISTS objects(
  bucket TEXT NOT NULL, name TEXT NOT NULL, owner TEXT NOT NULL, content_type TEXT NOT NULL, size INTEGER NOT NULL,
  md5 BLOB NOT NULL, generation INTEGER NOT NULL, created_ns INTEGER NOT NULL, updated_ns INTEGER NOT NULL,
  download_token TEXT NOT NULL, PRIMARY KEY(bucket, name));
)");
}

bool ObjectStore::validName(const QString& name)
{
    if (name.isEmpty() || name.toUtf8().size() > 1024) {
        return false;
    }
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

QString ObjectStore::fileOf(const QString& bucket, const QString& name) const
{
    const QByteArray key =
        QCryptographicHash::hash((bucket + QLatin1Char('\n') + name).toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder_ + QLatin1Char('/') + QString::fromLatin1(key);
}

std::optional<StoredObject> ObjectStore::find(const QString& bucket, const QString& name)
{
    auto row = db_.prepare("SELECT owner, content_type, size, md5, generation, created_ns, updated_ns, download_token "
                           "FROM objects WHERE bucket = ? AND name = ?");
    row.bind(1, bucket).bind(2, name);
    if (!row.step()) {
        return std::nullopt;
    }
    StoredObject object;
    object.bucket = bucket;
    object.name = name;
    object.owner = QString::fromStdString(row.columnText(0));
    object.contentType = QString::fromStdString(row.columnText(1));
    object.size = row.columnInt(2);
    object.md5 = row.columnBlob(3);
    object.generation = row.columnInt(4);
    object.createdNs = row.columnInt(5);
    object.updatedNs = row.columnInt(6);
    object.downloadToken = QString::fromStdString(row.columnText(7));
    return object;
}

StoredObject ObjectStore::put(const QString& bucket, const QString& name, const QString& owner,
                              const QString& contentType, const QByteArray& bytes, qint64 nowNs)
{
    QSaveFile file(fileOf(bucket, name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("cannot write an object file");
    }
    const auto previous = find(bucket, name);
    StoredObject object;
    object.bucket = bucket;
    object.name = name;
    object.owner = owner;
    object.contentType = contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType;
    object.size = bytes.size();
    object.md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    object.generation = previous ? std::max(nowNs / 1000, previous->generation + 1) : nowNs / 1000;
    object.createdNs = previous ? previous->createdNs : nowNs;
    object.updatedNs = nowNs;
    object.downloadToken = previous ? previous->downloadToken : QUuid::createUuid().toString(QUuid::WithoutBraces);
    db_.prepare("INSERT OR REPLACE INTO objects VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, bucket)
        .bind(2, name)
        .bind(3, owner)
        .bind(4, object.contentType)
        .bind(5, object.size)
        .bindBlob(6, object.md5)
        .bind(7, object.generation)
        .bind(8, object.createdNs)
        .bind(9, object.updatedNs)
        .bind(10, object.downloadToken)
        .run();
    return object;
}

std::optional<QByteArray> ObjectStore::read(const StoredObject& object)
{
    QFile file(fileOf(object.bucket, object.name));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void ObjectStore::remove(const QString& bucket, const QString& name)
{
    db_.prepare("DELETE FROM objects WHERE bucket = ? AND name = ?").bind(1, bucket).bind(2, name).run();
    QFile::remove(fileOf(bucket, name));
}

} // namespace merovin::sandbox
