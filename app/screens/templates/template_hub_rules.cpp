/*
 * Holds the template hub's decisions as plain functions without widgets or state: the grid's
 * shape, the preview image and the web address. They depend on nothing but their arguments and the
 * shared metrics.
 */
#include "app/screens/templates/template_hub_rules.h"

#include "app/screens/templates/template_screen_metrics.h"

namespace merovin {

namespace {

// A missing key, a value that is not a map and a preview that is not a string all give nullopt; an
// empty string still counts as found.
std::optional<QString> previewOf(const firestore::Map& design, const char* key)
{
    const firestore::Value* image = design.find(key);
    const firestore::Value* preview = image && image->isMap() ? image->asMap().find("preview") : nullptr;
    return preview && preview->isString() ? std::optional(QString::fromStdString(preview->asString())) : std::nullopt;
}

} // namespace

TemplateHubLayout templateHubLayout(int windowWidth, int gridWidth)
{
    const TemplateHubMetrics& m = kTemplateHubMetrics;
    TemplateHubLayout layout;
    layout.compact = windowWidth < m.compactBelow;
    layout.spacing = layout.compact ? m.compactSpacing : m.spacing;
    // Tested from the widest down, so the first match wins; below the last threshold the struct's
    // defaults of one column and ratio 2.0 stay.
    if (windowWidth >= m.fourColumnsFrom) {
        layout.columns = 4;
        layout.aspectRatio = 1.2;
    } else if (windowWidth >= m.threeColumnsFrom) {
        layout.columns = 3;
        layout.aspectRatio = 1.3;
    } else if (windowWidth >= m.twoColumnsFrom) {
        layout.columns = 2;
        layout.aspectRatio = 1.5;
    }
    // A narrow grid in a wide window overrides the column count alone; the ratio chosen from the
    // window is kept.
    if (gridWidth < m.oneColumnGridBelow) {
        layout.columns = 1;
    }
    return layout;
}

QString templatePreviewUrl(const firestore::Map& passDesign)
{
    if (auto icon = previewOf(passDesign, "icon")) {
        return *icon;
    }
    return previewOf(passDesign, "logo").value_or(QString());
}

std::optional<QUrl> templateWebAddress(const QString& webHost, const QString& templateId)
{
    const QUrl host(webHost, QUrl::StrictMode);
    // Plain http only for this machine's own web host (the local sandbox).
    const QString name = host.host();
    const bool loopback =
        name == QLatin1String("127.0.0.1") || name == QLatin1String("localhost") || name == QLatin1String("::1");
    const bool secure = host.scheme() == QLatin1String("https") || (host.scheme() == QLatin1String("http") && loopback);
    if (!host.isValid() || !secure || name.isEmpty() || templateId.isEmpty()) {
        return std::nullopt;
    }
    QUrl address = host;
    // The id is encoded beforehand, so "a/b" becomes "a%2Fb" and stays one segment. Strict mode
    // takes the path as already encoded; the default mode would turn the percent sign into "%25".
    // A path in webHost is replaced.
    address.setPath(QStringLiteral("/app/template/") + QString::fromLatin1(QUrl::toPercentEncoding(templateId)) +
                        QStringLiteral("/overview"),
                    QUrl::StrictMode);
    return address;
}

} // namespace merovin
