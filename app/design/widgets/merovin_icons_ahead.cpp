#include "app/design/widgets/merovin_icons_ahead.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>
#include <algorithm>
#include <future>
#include <map>
#include <mutex>

namespace merovin {

namespace {

struct ParsedIcons {
    std::mutex lock;
    std::map<QString, std::shared_ptr<QSvgRenderer>> byPath;
    std::vector<std::pair<MerovinSvgDrawing, QImage>> drawings;
    std::future<void> worker;
};

bool sameDrawing(const MerovinSvgDrawing& a, const MerovinSvgDrawing& b)
{
    return a.resourcePath == b.resourcePath && a.pixels == b.pixels && a.opacity == b.opacity;
}

QImage draw(QSvgRenderer& renderer, const MerovinSvgDrawing& drawing)
{
    QImage image(drawing.pixels, drawing.pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(drawing.opacity);
    renderer.render(&painter, QRectF(0, 0, drawing.pixels, drawing.pixels));
    painter.end();
    return image;
}

ParsedIcons& parsedIcons()
{
    static ParsedIcons icons;
    return icons;
}

} // namespace

void startParsingMerovinIcons(std::vector<MerovinIcon> icons, std::vector<QString> images,
                              std::vector<MerovinSvgDrawing> drawings)
{
    QCoreApplication* application = QCoreApplication::instance();
    ParsedIcons& parsed = parsedIcons();
    if (application == nullptr || parsed.worker.valid()) {
        return;
    }
    QThread* uiThread = application->thread();
    std::vector<QString> paths;
    paths.reserve(icons.size() + images.size());
    for (const MerovinIcon& icon : icons) {
        paths.push_back(icon.resourcePath());
    }
    paths.insert(paths.end(), images.begin(), images.end());
    parsed.worker =
        std::async(std::launch::async, [paths = std::move(paths), drawings = std::move(drawings), uiThread, &parsed] {
            // Made here, drawn and let go on the UI thread.
            const auto handOver = [uiThread, &parsed](const QString& path, std::shared_ptr<QSvgRenderer> renderer) {
                renderer->moveToThread(uiThread);
                const std::lock_guard<std::mutex> hold(parsed.lock);
                parsed.byPath.emplace(path, std::move(renderer));
            };
            // An image with drawings to make is handed over once they are made.
            std::map<QString, std::shared_ptr<QSvgRenderer>> toDraw;
            for (const QString& path : paths) {
                auto renderer = std::make_shared<QSvgRenderer>(path);
                if (!renderer->isValid()) {
                    continue;
                }
                const bool drawn =
                    std::any_of(drawings.begin(), drawings.end(),
                                [&path](const MerovinSvgDrawing& drawing) { return drawing.resourcePath == path; });
                if (drawn) {
                    toDraw.emplace(path, std::move(renderer));
                } else {
                    handOver(path, std::move(renderer));
                }
            }
            for (const MerovinSvgDrawing& drawing : drawings) {
                const auto renderer = toDraw.find(drawing.resourcePath);
                if (renderer != toDraw.end()) {
                    QImage image = draw(*renderer->second, drawing);
                    const std::lock_guard<std::mutex> hold(parsed.lock);
                    parsed.drawings.emplace_back(drawing, std::move(image));
                }
            }
            for (auto& [path, renderer] : toDraw) {
                handOver(path, std::move(renderer));
            }
        });
}

std::shared_ptr<QSvgRenderer> parsedMerovinIcon(const QString& resourcePath)
{
    ParsedIcons& parsed = parsedIcons();
    const std::lock_guard<std::mutex> hold(parsed.lock);
    const auto found = parsed.byPath.find(resourcePath);
    return found != parsed.byPath.end() ? found->second : nullptr;
}

std::shared_ptr<QSvgRenderer> merovinSvgRenderer(const QString& resourcePath)
{
    std::shared_ptr<QSvgRenderer> renderer = parsedMerovinIcon(resourcePath);
    return renderer != nullptr ? renderer : std::make_shared<QSvgRenderer>(resourcePath);
}

QImage merovinSvgImage(const MerovinSvgDrawing& drawing)
{
    ParsedIcons& parsed = parsedIcons();
    {
        const std::lock_guard<std::mutex> hold(parsed.lock);
        for (const auto& [made, image] : parsed.drawings) {
            if (sameDrawing(made, drawing)) {
                return image;
            }
        }
    }
    return draw(*merovinSvgRenderer(drawing.resourcePath), drawing);
}

void finishParsingMerovinIcons()
{
    ParsedIcons& parsed = parsedIcons();
    if (parsed.worker.valid()) {
        parsed.worker.wait();
    }
    const std::lock_guard<std::mutex> hold(parsed.lock);
    parsed.byPath.clear();
    parsed.drawings.clear();
}

} // namespace merovin
