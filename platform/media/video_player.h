#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

namespace merovin {

class MediaFeed;

// A network video player: properties, one media at a time (read from a feed, playing at once), volume,
// position and the latest picture. UI thread.
class VideoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VideoPlayer() override = default;

    // "libmpv" for the libmpv player; test doubles name themselves.
    virtual QString backEnd() const = 0;
    // Waits until the player is initialised, then sets or reads a property in its text form.
    virtual QCoro::Task<> setPlayerProperty(QString name, QString value) = 0;
    virtual QCoro::Task<QString> playerProperty(QString name) = 0;
    // Opens the media that `feed` delivers and plays it at once; `name` is for diagnostics only.
    virtual void open(std::shared_ptr<MediaFeed> feed, QString name) = 0;
    // 0 to 100.
    virtual void setVolume(int volume) = 0;
    // The latest decoded picture; null before the first frame.
    virtual QImage frame() const = 0;

signals:
    void positionChanged(qint64 positionMs);
    void frameChanged();
    // The media ended or could not be played.
    void stopped(QString reason);
};

} // namespace merovin
