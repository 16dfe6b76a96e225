#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <map>
#include <optional>

namespace merovin {

// The largest image file the designer uploads; a bigger one is refused before it is read.
inline constexpr qint64 kDesignerUploadLimitBytes = 25LL * 1024 * 1024;

// A logo of this size counts as wide when wider than 1.2 times its height; a height of 0 or less never does.
bool isWideLogoSize(const QSize& size);
// The picked bytes measured: undecodable bytes count as wide.
bool isWideLogo(const QByteArray& bytes);

// The chooser's grid: banners in 2 columns of 3:1 tiles, every other kind in 5 square ones.
int chooserColumns(const QString& kind);
double chooserTileAspect(const QString& kind);

// Which upload of each kind is the latest: only its answer may change the art, the draft or the error bar.
// A choice made meanwhile (a built-in image) drops the running one.
class DesignerUploadGenerations {
public:
    // Starts an upload of `kind`; its generation.
    int begin(const QString& kind);
    // The running upload of `kind`, if any, no longer applies.
    void drop(const QString& kind);
    bool isLatest(const QString& kind, int generation) const;
    // Ends the upload `generation` of `kind`; false when it was no longer the latest.
    bool finish(const QString& kind, int generation);
    // The kind whose latest upload still runs.
    std::optional<QString> uploading() const;

private:
    std::map<QString, int> latest_;
    std::map<QString, bool> running_;
    int next_ = 1;
};

} // namespace merovin
