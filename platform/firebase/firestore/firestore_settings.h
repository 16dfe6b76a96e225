#pragma once

#include <QString>
#include <QtGlobal>
#include <map>
#include <string>
#include <vector>

namespace merovin::firestore {

// Where the document store is and how the client behaves. The defaults point at a local sandbox.
struct FirestoreSettings {
    QString baseUrl = QStringLiteral("http://127.0.0.1:8080"); // the REST API lives under {baseUrl}/v1/
    QString projectId = QStringLiteral("merovin-sandbox");
    QString databaseId = QStringLiteral("(default)");
    // The cache's folder ("persistence with an unlimited cache"); empty: no persistence (memory only).
    QString cacheFolder;
    // How often listeners ask the server again when nothing was written through this client.
    qint64 pollIntervalMs = 10000;
    // The streaming Listen call's "host:port" (plain text to a loopback host, else TLS with the system's
    // roots); empty: listeners poll.
    QString listenAddress;
    // How often writes waiting in the outbox are sent again while the server cannot be reached.
    qint64 outboxRetryMs = 5000;
    // Time limit of one request.
    qint64 requestTimeoutMs = 15000;
    // Fields the local cache never holds, by top-level collection ({"users", {"apiKey"}}): a document of
    // that collection is cached without them, so secrets it carries never reach the disk.
    std::map<std::string, std::vector<std::string>> uncachedFields;
};

} // namespace merovin::firestore

namespace merovin::firestore {

// The cache folder of the default app below an application-data folder:
// {appData}/firestore/[DEFAULT]/{projectId}/main (its lock file is "LOCK" in it).
inline QString defaultCacheFolder(const QString& appDataFolder, const QString& projectId)
{
    return appDataFolder + QStringLiteral("/firestore/[DEFAULT]/") + projectId + QStringLiteral("/main");
}

} // namespace merovin::firestore
