#pragma once

#include <QRect>
#include <QString>
#include <memory>

namespace merovin {

// Hands a file and a text to the system's sharing: the share sheet next to `origin` where there is one;
// elsewhere the file's folder is opened and the text copied. False when nothing could be shown.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual bool share(const QString& filePath, const QString& mimeType, const QString& text, const QRect& origin) = 0;
};

std::unique_ptr<ShareSheet> createSystemShareSheet();

} // namespace merovin
