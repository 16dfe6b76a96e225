#pragma once

#include <QUrl>
#include <memory>

namespace merovin {

// Opens addresses in the default browser; false when the system could not open it.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool open(const QUrl& url) = 0;
};

std::unique_ptr<UrlLauncher> createSystemUrlLauncher();

} // namespace merovin
