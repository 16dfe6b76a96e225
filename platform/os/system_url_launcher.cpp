#include "platform/os/url_launcher.h"

#include <QDesktopServices>

namespace merovin {

namespace {

class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override { return url.isValid() && QDesktopServices::openUrl(url); }
};

} // namespace

std::unique_ptr<UrlLauncher> createSystemUrlLauncher()
{
    return std::make_unique<DesktopUrlLauncher>();
}

} // namespace merovin
