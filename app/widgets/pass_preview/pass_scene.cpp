/*
 * Looks up items of a laid-out scene by key or kind. The pointers returned point into the scene's
 * own vectors, so they hold only while those stay unchanged.
 */
#include "app/widgets/pass_preview/pass_scene.h"

namespace merovin {

namespace {

const PassItem* findIn(const std::vector<PassItem>& items, const QString& key)
{
    for (const PassItem& item : items) {
        if (item.key == key) {
            return &item;
        }
        // An item's fallback is searched before its next sibling, so the first match in
        // depth-first order wins.
        if (const PassItem* inner = findIn(item.fallback, key)) {
            return inner;
        }
    }
    return nullptr;
}

} // namespace

const PassItem* PassScene::find(const QString& key) const
{
    if (const PassItem* item = findIn(items, key)) {
        return item;
    }
    return findIn(overlay, key);
}

std::optional<QRectF> PassScene::rect(const QString& key) const
{
    if (const PassItem* item = find(key)) {
        return item->rect;
    }
    return std::nullopt;
}

std::vector<const PassItem*> PassScene::all(PassItemKind kind) const
{
    std::vector<const PassItem*> found;
    // Covers top-level items only, not fallbacks or the overlay.
    for (const PassItem& item : items) {
        if (item.kind == kind) {
            found.push_back(&item);
        }
    }
    return found;
}

} // namespace merovin
