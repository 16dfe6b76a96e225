/*
 * Opens gRPC channels on demand and picks the credentials for calls on them. A channel and its
 * stub are made at the first request for an address and security setting, then shared by later
 * callers, whereas token credentials are built at each request. One call needs the same secure
 * flag for both functions, because the kind of credentials depends on it.
 */
#include "platform/listen/listen_channels.h"

#include "platform/listen/loopback_token_plugin.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <map>
#include <mutex>

namespace merovin::firestore {

namespace {

// The system's trusted roots, as PEM.
std::string systemRoots()
{
    std::string pem;
    for (const QSslCertificate& certificate : QSslConfiguration::systemCaCertificates()) {
        pem += certificate.toPem().toStdString();
    }
    return pem;
}

struct ListenChannel {
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<google::firestore::v1::Firestore::Stub> stub;
};

} // namespace

google::firestore::v1::Firestore::Stub& listenStubFor(const std::string& address, bool secure)
{
    static std::mutex mutex;
    static auto* channels = new std::map<std::pair<std::string, bool>, ListenChannel>();
    const std::lock_guard lock(mutex);
    // A new pair gets an empty entry, so one address has separate channels with and without TLS.
    // Map entries do not move, so the returned stub reference outlasts the lock.
    ListenChannel& channel = (*channels)[{address, secure}];
    if (!channel.channel) {
        grpc::ChannelArguments arguments;
        // Pings after 30 s (30000 ms) of silence, so a dead connection shows even on a quiet
        // stream.
        arguments.SetInt(GRPC_ARG_KEEPALIVE_TIME_MS, 30000);
        std::shared_ptr<grpc::ChannelCredentials> credentials = grpc::InsecureChannelCredentials();
        if (secure) {
            grpc::SslCredentialsOptions tls;
            tls.pem_root_certs = systemRoots();
            credentials = grpc::SslCredentials(tls);
        }
        channel.channel = grpc::CreateCustomChannel(address, credentials, arguments);
        channel.stub = google::firestore::v1::Firestore::NewStub(channel.channel);
    }
    return *channel.stub;
}

std::shared_ptr<grpc::CallCredentials> listenCredentialsFor(const std::string& token, bool secure)
{
    if (token.empty()) {
        // Null tells ListenCall::start to attach no credentials.
        return nullptr;
    }
    if (secure) {
        return grpc::AccessTokenCredentials(token);
    }
    // gRPC refuses call credentials on an insecure channel unless their minimum security level is
    // lowered like this.
    return grpc::experimental::MetadataCredentialsFromPlugin(std::make_unique<LoopbackTokenPlugin>(token),
                                                             GRPC_SECURITY_NONE);
}

} // namespace merovin::firestore
