#include "app/screens/templates/template_tile_images.h"

#include "app/design/widgets/merovin_select_card.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"

#include <QImage>
#include <QPointer>

namespace merovin {

namespace {

QCoro::Task<> loadTile(TemplateImageFetch fetch, QString url, QPointer<MerovinImageTile> target)
{
    try {
        const QByteArray bytes = co_await fetch(url);
        QImage image;
        const bool decoded = image.loadFromData(bytes);
        if (decoded && target) {
            target->setImage(image);
        }
    } catch (const std::exception&) {
    }
}

} // namespace

void loadTemplateTileImages(QWidget* root, TaskScope& scope, const TemplateImageFetch& fetch)
{
    if (root == nullptr || !fetch) {
        return;
    }
    for (MerovinImageTile* tile : root->findChildren<MerovinImageTile*>()) {
        const QString url = tile->property("merovinImageUrl").toString();
        if (url.isEmpty()) {
            continue;
        }
        QPointer<MerovinImageTile> target(tile);
        scope.start([fetch, url, target] { return loadTile(fetch, url, target); });
    }
}

} // namespace merovin
