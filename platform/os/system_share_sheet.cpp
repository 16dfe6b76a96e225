#include "platform/os/share_sheet.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace merovin {

namespace {

// Opens the file's folder in the file manager and puts the text on the clipboard.
class FolderShareSheet final : public ShareSheet {
public:
    bool share(const QString& filePath, const QString&, const QString& text, const QRect&) override
    {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(text);
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
    }
};

} // namespace

std::unique_ptr<ShareSheet> createSystemShareSheet()
{
    return std::make_unique<FolderShareSheet>();
}

} // namespace merovin
