#pragma once

#include "platform/os/share_sheet.h"

#include <vector>

namespace merovin {

// Records every share it is asked for and answers `shows`.
class FakeShareSheet final : public ShareSheet {
public:
    struct Shared {
        QString filePath;
        QString mimeType;
        QString text;
        QRect origin;
    };
    bool shows = true;
    std::vector<Shared> shared;

    bool share(const QString& filePath, const QString& mimeType, const QString& text, const QRect& origin) override
    {
        shared.push_back({filePath, mimeType, text, origin});
        return shows;
    }
};

} // namespace merovin
