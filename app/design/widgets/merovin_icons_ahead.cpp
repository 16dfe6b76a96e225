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

void startParsingMerovinIcons(std::vector<MerovinIcon> icons)
{
    QCoreApplication* application = QCoreApplication::instance();
    ParsedIcons& parsed = parsedIcons();
    if (application == nullptr || parsed.worker.valid()) {
        return;
    }
    QThread* uiThread = application->thread();
    parsed.worker = std::async(std::launch::async, [icons = std::move(icons), uiThread, &parsed] {
        for (const MerovinIcon& icon : icons) {
            const QString path = icon.resourcePath();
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
