#pragma once

#include "app/models/pass_face.h"
#include "app/models/template_draft.h"
#include "app/widgets/pass_preview/pass_face_layout.h"
#include "app/widgets/pass_preview/pass_scene_painter.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

namespace merovin {

class PassImageCache;

// What a caller hands the preview; it builds new inputs for every change.
struct PassDepictionInputs {
    TemplateDraft draft;
    std::optional<QByteArray> heroBytes;
    std::optional<QByteArray> stampBytes;
    std::optional<QByteArray> logoBytes;
    std::optional<QByteArray> artworkBytes;
    std::optional<QString> heroUrl;
    std::optional<QString> logoUrl;
    std::optional<QString> artworkUrl;
    std::optional<QString> iconUrl;
    bool useDefaultArt = false;
    bool showBarcode = false;
    PassFace face = PassFace::apple;
    bool poster = false;
    double barcodeScale = 1;
};

// Where the preview gets what it does not draw: image bytes by address (failing on any error), the download
// address of a storage path, the sample holder's name, and the catalogue's locale.
struct PassDepictionSources {
    std::function<QCoro::Task<QByteArray>(QString url)> fetch;
    std::function<QCoro::Task<QString>(QString path)> downloadUrl;
    QString holderName;
    QString localeName = QStringLiteral("en");
    PassImageCache* cache = nullptr; // the shared one when null
    qint64 fetchLimitMs = 8000;
};

// The live wallet-pass preview of a draft: the chosen face centred, at most 420 wide, images loaded as they come.
class PassDepiction : public QWidget {
    Q_OBJECT
public:
    PassDepiction(PassDepictionInputs inputs, PassDepictionSources sources, QWidget* parent = nullptr);

    void setInputs(PassDepictionInputs inputs);
    // The face as laid out for a card of `width` (the widget's own when 0).
    PassScene scene(double width = 0) const;
    PassFaceInput faceInput(double width) const;
    // The four fallback addresses in use: banner, logo, artwork, icon.
    std::array<std::optional<QString>, 4> fallbacks() const { return {heroUrl_, logoUrl_, artworkUrl_, iconUrl_}; }
    // Paints the face as it stands into `painter` at the origin, the card `width` wide.
    void paintFace(QPainter& painter, double width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // A default art lookup or an image has arrived and the face was redrawn.
    void updated();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PassImageLookup lookup();
    PassImageState imageState(const PassImageSource& source);
    std::optional<QImage> stampArt(const PassImageSource& source, const StampStyle& style, bool filled);
    void request(const PassImageSource& source, bool stamp);
    void resolveDefaultArt();
    PassImageCache& cache() const;
    double cardWidth() const;
    QMarginsF shadowMargins() const;

    PassDepictionInputs inputs_;
    PassDepictionSources sources_;
    std::optional<QString> heroUrl_;
    std::optional<QString> logoUrl_;
    std::optional<QString> artworkUrl_;
    std::optional<QString> iconUrl_;
    QHash<QString, bool> pending_; // source key to in flight; a key absent from both caches and here failed
    QHash<QString, bool> failed_;
    TaskScope scope_{this};
};

} // namespace merovin
