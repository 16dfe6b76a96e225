#pragma once

#include "platform/os/url_launcher.h"

#include <vector>

namespace merovin {

// Records every address it is asked to open and answers `opens`.
class FakeUrlLauncher final : public UrlLauncher {
public:
    bool opens = true;
    std::vector<QUrl> opened;

    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return opens;
    }
};

} // namespace merovin
