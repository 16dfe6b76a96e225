#include "app/design/widgets/merovin_icons_ahead.h"

#include <QCoreApplication>
#include <QSvgRenderer>
#include <QThread>
#include <future>
#include <map>
#include <mutex>

namespace merovin {

namespace {

struct ParsedIcons {
    std::mutex lock;
    std::map<QString, std::shared_ptr<QSvgRenderer>> byPath;
    std::future<void> worker;
};

ParsedIcons& parsedIcons()
{
    static ParsedIcons icons;
    return icons;
}

} // namespace

void startParsingMerovinIcons(std::vector<MerovinIcon> icons, std::vector<QString> images)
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
    parsed.worker = std::async(std::launch::async, [paths = std::move(paths), uiThread, &parsed] {
        for (const QString& path : paths) {
            auto renderer = std::make_shared<QSvgRenderer>(path);
            if (!renderer->isValid()) {
                continue;
            }
            // Made here, drawn and let go on the UI thread.
            renderer->moveToThread(uiThread);
            const std::lock_guard<std::mutex> hold(parsed.lock);
            parsed.byPath.emplace(path, std::move(renderer));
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

void finishParsingMerovinIcons()
{
    ParsedIcons& parsed = parsedIcons();
    if (parsed.worker.valid()) {
        parsed.worker.wait();
    }
    const std::lock_guard<std::mutex> hold(parsed.lock);
    parsed.byPath.clear();
}

} // namespace merovin
