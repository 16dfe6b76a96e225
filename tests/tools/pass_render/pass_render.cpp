// Draws stored pass designs with the live preview, one PNG per face, and times layout and paint.
// Usage: pass_render DESIGNS.json OUT_DIR [--bench]
#include "app/design/theme/merovin_fonts.h"
#include "app/widgets/pass_preview/pass_depiction.h"
#include "app/widgets/pass_preview/pass_image_cache.h"
#include "app/widgets/pass_preview/pass_sample_values.h"
#include "app/widgets/pass_preview/stamp_art_rules.h"
#include "platform/json/json.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <cstdio>
#include <map>

using namespace merovin;

namespace {

// The fallback covers a missing key and a value of another type. A stored empty string is returned
// as it is, without the fallback.
QString text(const Json& object, const char* key, const QString& fallback = {})
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
}

// Nothing when the key is missing or is not an object. An object without usable strings still
// gives an image, with no source set, because empty strings are left out.
std::optional<WizardImage> image(const Json& pass, const char* key)
{
    const auto it = pass.find(key);
    if (it == pass.end() || !it->is_object()) {
        return std::nullopt;
    }
    WizardImage out;
    if (const QString preview = text(*it, "preview"); !preview.isEmpty()) {
        out.preview = preview;
    }
    if (const QString url = text(*it, "url"); !url.isEmpty()) {
        out.url = url;
    }
    if (const QString file = text(*it, "fileId"); !file.isEmpty()) {
        out.fileId = file;
    }
    return out;
}

// Searches nested arrays to whatever depth they have, but does not look inside objects beyond
// their own fieldValue. So [[{"fieldValue": "balance"}]] is found, and a missing list, passed as
// null, gives false.
bool hasField(const Json& rows, const std::string& value)
{
    if (rows.is_array()) {
        for (const Json& entry : rows) {
            if (hasField(entry, value)) {
                return true;
            }
        }
    } else if (rows.is_object()) {
        return rows.value("fieldValue", std::string()) == value;
    }
    return false;
}

// The draft a stored template design stands for, as far as the preview reads it.
TemplateDraft draftOf(const Json& document)
{
    // The design may be stored as an object or as a string that holds JSON, and both end up as the
    // same object here.
    Json pass = document.value("pass", Json::object());
    if (pass.is_string()) {
        pass = Json::parse(pass.get<std::string>());
    }
    TemplateDraft draft;
    draft.name = text(document, "name");
    // Where the draft has a default of its own, it is passed as the fallback, so a field left out
    // of the design keeps the value a new draft starts with.
    draft.type = text(document, "type", draft.type);
    draft.issuerName = text(pass, "issuerName");
    draft.backgroundColor = text(pass, "backgroundColor", draft.backgroundColor);
    draft.barcodeType = text(pass, "barcodeType", draft.barcodeType);
    draft.logoIsWide = pass.value("logoIsWide", draft.logoIsWide);
    draft.hero = image(pass, "hero");
    draft.artwork = image(pass, "artwork");
    draft.logo = image(pass, "logo");
    draft.icon = image(pass, "icon");
    draft.stamp = image(pass, "stamp");
    draft.stampCount = pass.value("stampCount", draft.stampCount);
    if (const auto tiers = pass.find("rewardTiers"); tiers != pass.end() && tiers->is_array()) {
        for (const Json& tier : *tiers) {
            // Tiers keep their stored order, and one without a threshold counts from 0.
            draft.rewardTiers.push_back(
                {tier.value("threshold", 0), text(tier, "badgeText"), text(tier, "rewardDescription")});
        }
    }
    const bool stamps = pass.value("useStampCollection", false);
    const bool points =
        hasField(pass.value("topRow", Json()), "balance") || hasField(pass.value("rows", Json()), "balance");
    // A design without stamps is a points card even when no field shows a balance. With stamps, a
    // balance field in either list makes it both, and otherwise it is stamps only.
    draft.subtype = !stamps ? LoyaltySubtype::points : points ? LoyaltySubtype::both : LoyaltySubtype::stamps;
    return draft;
}

// The name ends up in the PNG's file name and in the timing lines, while the other two choose what
// the preview draws.
struct Face {
    const char* name;
    PassFace face;
    bool poster;
};
constexpr Face kFaces[] = {
    {"classic", PassFace::apple, false}, {"poster", PassFace::apple, true}, {"google", PassFace::google, false}};

PassDepictionInputs inputsFor(const TemplateDraft& draft, const Face& face)
{
    PassDepictionInputs inputs;
    inputs.draft = draft;
    inputs.showBarcode = true;
    inputs.face = face.face;
    inputs.poster = face.poster;
    return inputs;
}

// The preview is never shown, so it gets its size here: the hinted width and the height that
// belongs to it.
QImage draw(PassDepiction& preview)
{
    preview.resize(preview.sizeHint().width(), preview.heightForWidth(preview.sizeHint().width()));
    QImage image(preview.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the preview need not cover all of them, such as
    // rounded corners.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the
    // transparent parts.
    preview.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Handling one event can queue the next, so a single turn may not be enough for a loaded image to
// reach the preview. The five turns do not wait for anything that is not yet pending.
void drainEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

void bench(const TemplateDraft& draft, const PassDepictionSources& sources, const QByteArray& stampBytes)
{
    for (const Face& face : kFaces) {
        // A fresh cache per face makes the first drawing cold. It is declared before the preview
        // that uses it and so outlives it.
        PassImageCache cold;
        // Copied so that the caller's sources keep their own cache setting.
        PassDepictionSources coldSources = sources;
        coldSources.cache = &cold;
        QElapsedTimer timer;
        timer.start();
        PassDepiction first(inputsFor(draft, face), coldSources);
        QImage image = draw(first);
        drainEvents();
        // The second drawing belongs to the cold time, because it is the one that can show images
        // delivered by the events before it.
        image = draw(first);
        const double coldMs = timer.nsecsElapsed() / 1e6;
        constexpr int kRounds = 50;
        // From here the preview and its cache are reused, and the time is divided by the rounds:
        // 100 ms over 50 rounds prints 2.00 ms.
        timer.restart();
        for (int i = 0; i < kRounds; ++i) {
            first.setInputs(inputsFor(draft, face));
            image = draw(first);
        }
        std::printf("%-8s cold %.2f ms, warm %.2f ms per layout and paint at 420 px\n", face.name, coldMs,
                    timer.nsecsElapsed() / 1e6 / kRounds);
    }
    if (!stampBytes.isEmpty()) {
        QElapsedTimer timer;
        timer.start();
        constexpr int kRounds = 20;
        for (int i = 0; i < kRounds; ++i) {
            const std::optional<StampSeparation> separation = separateStampBytes(stampBytes);
            // Bytes that give no separation skip the rendering, yet the round still counts in the
            // average.
            if (separation) {
                renderStamp(*separation, draftStampStyle(draft), true);
            }
        }
        std::printf("stamp art: %.2f ms per analysis and render at 144 x 144\n", timer.nsecsElapsed() / 1e6 / kRounds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen by the caller is kept. The default has to be in place before QApplication
    // is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // After QApplication, which Qt needs for fonts, and before the first layout, which measures
    // text with them.
    ensureMerovinFonts();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: pass_render DESIGNS.json OUT_DIR [--bench]\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pass_render: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    // Parsing without exceptions: broken input comes back as a discarded value, which is tested
    // next.
    const Json root = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (root.is_discarded()) {
        std::fprintf(stderr, "pass_render: %s is not JSON\n", qPrintable(args[1]));
        return 1;
    }
    std::map<QString, Json> templates;
    std::map<QString, QByteArray> objects;
    // Two kinds of input are read: a store with documents and objects, or a single design as the
    // whole file.
    if (root.contains("documents")) {
        for (const auto& [key, value] : root["documents"].items()) {
            // True only for keys that begin with the prefix. Its ten characters are then cut off,
            // so templates/abc becomes abc.
            if (key.rfind("templates/", 0) == 0) {
                templates[QString::fromStdString(key.substr(10))] = value;
            }
        }
        for (const Json& object : root.value("objects", Json::array())) {
            objects[text(object, "name")] = QByteArray::fromBase64(text(object, "base64").toLatin1());
        }
    } else {
        // No objects are filled in here, so a single design's images can come only from disk.
        templates[text(root, "id", QStringLiteral("template"))] = root;
    }
    // Images come from the file's storage objects by name, else from disk beside it.
    const QDir base = QFileInfo(args[1]).absoluteDir();
    PassDepictionSources sources;
    // The map and the folder are captured by value, so the fetch does not depend on the variables
    // around it. The address is a parameter by value and lives as long as the coroutine.
    sources.fetch = [objects, base](QString url) -> QCoro::Task<QByteArray> {
        if (const auto found = objects.find(url); found != objects.end()) {
            co_return found->second;
        }
        QFile local(base.filePath(url));
        if (!local.open(QIODevice::ReadOnly)) {
            // Raised inside the coroutine, so it reaches the code that awaits the image.
            throw std::runtime_error("no such image");
        }
        co_return local.readAll();
    };
    const QDir out(args[2]);
    QDir().mkpath(out.path());
    // The map is ordered by id, so the files and the printed paths come in the same order on each
    // run.
    for (const auto& [id, document] : templates) {
        const TemplateDraft draft = draftOf(document);
        for (const Face& face : kFaces) {
            PassDepiction preview(inputsFor(draft, face), sources);
            // This picture is thrown away. Drawing once and handling events first gives the images
            // a chance to arrive before the drawing that is saved.
            draw(preview);
            drainEvents();
            // Both parts are filled in by one call, so a percent sign in an id is not taken for a
            // placeholder.
            const QString path = out.filePath(QStringLiteral("%1_%2.png").arg(id, QString::fromLatin1(face.name)));
            if (!draw(preview).save(path)) {
                std::fprintf(stderr, "pass_render: cannot write %s\n", qPrintable(path));
                // Stops at the first file that cannot be written, leaving the ones already saved.
                return 1;
            }
            std::printf("%s\n", qPrintable(path));
        }
        if (args.contains(QStringLiteral("--bench"))) {
            // When this object is absent, empty bytes are passed and bench leaves out the stamp
            // timing.
            const auto stamp = objects.find(QStringLiteral("images/icon/icon_87x87.png"));
            bench(draft, sources, stamp == objects.end() ? QByteArray() : stamp->second);
        }
    }
    return 0;
}
