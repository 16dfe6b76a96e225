/*
 * Keeps the bytes of stored objects as files in one flat folder and everything else about them as
 * rows of the objects table, where a row names its file. A write puts the bytes into a new file
 * first, then switches the row to it in a transaction, and only then deletes the file it replaces.
 * A removal likewise deletes the row before the file. A crash between these steps therefore leaves
 * at most a file that no row names, and the constructor sweeps such files away at the next start.
 * Rows without a file name fall back to one computed from bucket and name.
 */
#include "tools/sandbox/storage/object_store.h"

#include "platform/files/atomic_file_write.h"
#include "platform/files/owner_only.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/core/secret_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>
#include <stdexcept>

namespace merovin::sandbox {

namespace {

// Hashing gives a fixed 64-character file name, whatever slashes or length the object name has.
// The line feed keeps the pairs "ab", "c" and "a", "bc" apart, which would otherwise hash the same
// text.
QString keyOf(const QString& bucket, const QString& name)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((bucket + QLatin1Char('\n') + name).toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

ObjectStore::ObjectStore(SqliteDatabase& db, QString objectsFolder) : db_(db), folder_(std::move(objectsFolder))
{
    if (!ensureOwnerOnlyFolder(folder_)) {
        throw std::runtime_error("cannot create the objects folder");
    }
    db_.exec(R"(
CREATE TABLE IF NOT EXISTS objects(
  bucket TEXT NOT NULL, name TEXT NOT NULL, owner TEXT NOT NULL, content_type TEXT NOT NULL, size INTEGER NOT NULL,
  md5 BLOB NOT NULL, generation INTEGER NOT NULL, created_ns INTEGER NOT NULL, updated_ns INTEGER NOT NULL,
  download_token TEXT NOT NULL, PRIMARY KEY(bucket, name));
)");
    // SQLite refuses to add a column that exists, so the present ones are read first. Added
    // columns are null in older rows, and objectOf supplies the values for those.
    QSet<QString> columns;
    auto columnRows = db_.prepare("SELECT name FROM pragma_table_info('objects')");
    while (columnRows.step()) {
        columns.insert(QString::fromStdString(columnRows.columnText(0)));
    }
    // Columns added since the first version of the table.
    for (const char* column : {"file TEXT", "metageneration INTEGER", "settable TEXT"}) {
        const QString name = QString::fromLatin1(column).section(QLatin1Char(' '), 0, 0);
        if (!columns.contains(name)) {
            db_.exec(std::string("ALTER TABLE objects ADD COLUMN ") + column);
        }
    }
    // Runs after the columns are complete, because it selects the file column.
    removeUnreferencedFiles();
}

// Deletes every file in the folder that no row names, so nothing else may be kept there.
void ObjectStore::removeUnreferencedFiles()
{
    QSet<QString> referenced;
    auto rows = db_.prepare("SELECT bucket, name, file FROM objects");
    while (rows.step()) {
        const QString file = QString::fromStdString(rows.columnText(2));
        referenced.insert(file.isEmpty() ? legacyFileOf(QString::fromStdString(rows.columnText(0)),
                                                        QString::fromStdString(rows.columnText(1)))
                                         : file);
    }
    const QDir folder(folder_);
    // QDir leaves hidden and system entries out unless asked; they are listed so that leftovers of
    // that kind go too. Subfolders are not touched.
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // Left by a write or a removal that a crash cut short.
        if (!referenced.contains(file)) {
            QFile::remove(folder.filePath(file));
        } else {
            restrictToOwner(folder.filePath(file));
        }
    }
}

bool ObjectStore::validName(const QString& name)
{
    // The limit counts UTF-8 bytes, not characters: 600 letters of two bytes each make 1200 and
    // are refused, while exactly 1024 bytes pass.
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

QString ObjectStore::legacyFileOf(const QString& bucket, const QString& name)
{
    return keyOf(bucket, name);
}

QString ObjectStore::pathOf(const QString& file) const
{
    return folder_ + QLatin1Char('/') + file;
}

namespace {

// The order is tied to the column numbers in objectOf, from 0 for name to 11 for settable; a new
// column belongs at the end, or those numbers must change with it.
constexpr const char* kObjectColumns = "name, owner, content_type, size, md5, generation, created_ns, updated_ns, "
                                       "download_token, file, metageneration, settable";

} // namespace

StoredObject ObjectStore::objectOf(const QString& bucket, SqliteStatement& row)
{
    StoredObject object;
    object.bucket = bucket;
    object.name = QString::fromStdString(row.columnText(0));
    object.owner = QString::fromStdString(row.columnText(1));
    object.contentType = QString::fromStdString(row.columnText(2));
    object.size = row.columnInt(3);
    object.md5 = row.columnBlob(4);
    object.generation = row.columnInt(5);
    object.createdNs = row.columnInt(6);
    object.updatedNs = row.columnInt(7);
    object.downloadToken = QString::fromStdString(row.columnText(8));
    object.file = QString::fromStdString(row.columnText(9));
    if (object.file.isEmpty()) {
        object.file = legacyFileOf(bucket, object.name);
    }
    // Null in rows older than the column; 1 is also what put() writes for a new object.
    object.metageneration = row.columnIsNull(10) ? 1 : row.columnInt(10);
    const auto settable =
        row.columnIsNull(11) ? std::nullopt : parseJson(QByteArray::fromStdString(row.columnText(11)));
    // Null, unreadable or non-object JSON leaves the default value in place.
    if (settable && settable->is_object()) {
        object.settable = *settable;
    }
    return object;
}

std::optional<StoredObject> ObjectStore::find(const QString& bucket, const QString& name)
{
    auto row = db_.prepare(std::string("SELECT ") + kObjectColumns + " FROM objects WHERE bucket = ? AND name = ?");
    row.bind(1, bucket).bind(2, name);
    if (!row.step()) {
        return std::nullopt;
    }
    return objectOf(bucket, row);
}

std::vector<StoredObject> ObjectStore::list(const QString& bucket, const QString& prefix)
{
    // Comparing with substr instead of LIKE keeps % and _ in a prefix literal and the match
    // case-sensitive. An empty prefix matches every name in the bucket.
    auto rows = db_.prepare(std::string("SELECT ") + kObjectColumns +
                            " FROM objects WHERE bucket = ? AND substr(name, 1, length(?2)) = ?2 ORDER BY name");
    rows.bind(1, bucket).bind(2, prefix);
    std::vector<StoredObject> objects;
    while (rows.step()) {
        objects.push_back(objectOf(bucket, rows));
    }
    return objects;
}

StoredObject ObjectStore::updateMetadata(const StoredObject& object, const QString& contentType, const Json& settable,
                                         qint64 nowNs)
{
    // Only the metadata changes: the metageneration goes up by one from the object passed in, say
    // from 1 to 2, while generation, file and checksum stay as they are.
    StoredObject updated = object;
    updated.contentType = contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType;
    updated.settable = settable;
    updated.metageneration = object.metageneration + 1;
    updated.updatedNs = nowNs;
    db_.prepare("UPDATE objects SET content_type = ?, settable = ?, metageneration = ?, updated_ns = ? "
                "WHERE bucket = ? AND name = ?")
        .bind(1, updated.contentType)
        .bind(2, settable.dump())
        .bind(3, updated.metageneration)
        .bind(4, updated.updatedNs)
        .bind(5, object.bucket)
        .bind(6, object.name)
        .run();
    return updated;
}

StoredObject ObjectStore::put(const QString& bucket, const QString& name, const QString& owner,
                              const QString& contentType, const QByteArray& bytes, qint64 nowNs, const Json& settable)
{
    // Eight random bytes add 16 hex digits to the key, so an overwrite gets a file of its own and
    // the current row's file stays whole until the new row is committed.
    const QString file = keyOf(bucket, name) + QLatin1Char('.') + QString::fromLatin1(randomBytes(8).toHex());
    if (writeFileAtomically(pathOf(file), bytes, {.ownerOnly = true})) {
        throw std::runtime_error("cannot write an object file");
    }
    std::optional<StoredObject> previous;
    StoredObject object;
    try {
        SqliteTransaction transaction(db_);
        // Read inside the transaction, since the new generation, creation time and token derive
        // from this row.
        previous = find(bucket, name);
        object.bucket = bucket;
        object.name = name;
        object.owner = owner;
        object.contentType = contentType.isEmpty() ? QStringLiteral("application/octet-stream") : contentType;
        object.size = bytes.size();
        object.md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
        // Generations are microseconds, yet must grow with each overwrite. With nowNs 5000900 the
        // clock gives 5000; if the previous generation is already 5000, the new one is 5001. This
        // also holds when the clock goes back.
        object.generation = previous ? std::max(nowNs / 1000, previous->generation + 1) : nowNs / 1000;
        object.createdNs = previous ? previous->createdNs : nowNs;
        object.updatedNs = nowNs;
        object.downloadToken = previous ? previous->downloadToken : QUuid::createUuid().toString(QUuid::WithoutBraces);
        object.file = file;
        object.settable = settable;
        // The metageneration is the literal 1, so an overwrite starts it again; that is why 13
        // columns take 12 bound values.
        db_.prepare("INSERT OR REPLACE INTO objects(bucket, name, owner, content_type, size, md5, generation, "
                    "created_ns, updated_ns, download_token, file, metageneration, settable) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)")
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
            .bind(11, file)
            .bind(12, settable.dump())
            .run();
        transaction.commit();
    } catch (...) {
        // The row was not stored, so no row names the new file; the old row and its file remain.
        QFile::remove(pathOf(file));
        throw;
    }
    // Inside an outer transaction the old row may still come back: its file then stays until the next start.
    if (previous && previous->file != file && !db_.inTransaction()) {
        QFile::remove(pathOf(previous->file));
    }
    return object;
}

std::optional<QByteArray> ObjectStore::read(const StoredObject& object)
{
    QFile file(pathOf(object.file.isEmpty() ? legacyFileOf(object.bucket, object.name) : object.file));
    // A file that cannot be opened gives no value, which differs from the empty bytes of an empty
    // object.
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void ObjectStore::remove(const QString& bucket, const QString& name)
{
    // Looked up first because only the row knows the file's name; removing an absent object does
    // nothing.
    const auto object = find(bucket, name);
    if (!object) {
        return;
    }
    db_.prepare("DELETE FROM objects WHERE bucket = ? AND name = ?").bind(1, bucket).bind(2, name).run();
    // An outer transaction could still roll the deletion back and would then need the file, so it
    // is left for the sweep at the next start.
    if (!db_.inTransaction()) {
        QFile::remove(pathOf(object->file));
    }
}

} // namespace merovin::sandbox
