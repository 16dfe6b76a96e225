#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class CardReaderProvider;
class Clock;
class KestruneCliBridge;
class Preferences;

// One hand-over of a pass's link to a phone by tag emulation: stops the read loop, puts the reader into tag
// emulation with the link, polls until a phone read it (or finish()), then brings the reader back and resumes
// reading. Its work runs in the application's scope, so the reader is restored also when its view has gone.
struct TagEmulationSession {
    KestruneCliBridge* bridge = nullptr;
    QPointer<CardReaderProvider> reader;
    Clock* clock = nullptr;
    std::shared_ptr<Preferences> preferences;
    QString url;
    // The view: shows the state; closes once with whether a phone read the link. Cleared when the view goes.
    std::function<void()> onChanged;
    std::function<void(bool read)> onClose;
    bool initializing = true;
    bool emulating = false;
    bool done = false;
    bool paused = false;
    bool finishing = false;
    bool starting = false;
    bool disposed = false;
    bool closed = false;
    std::optional<QString> error;

    // `bridge` none: the reader's; `clock` none: the process-wide one; `preferences` none: the process-wide store.
    static std::shared_ptr<TagEmulationSession> make(KestruneCliBridge* bridge, QPointer<CardReaderProvider> reader,
                                                     Clock* clock, std::shared_ptr<Preferences> preferences,
                                                     QString url);

    void show() const;
    void close(bool answer);
};

// Prepares the reader and waits for the phone's read.
void startTagEmulation(std::shared_ptr<TagEmulationSession> session);
// Ends the emulation at once (Finish) and closes with whether the link was read.
void finishTagEmulation(std::shared_ptr<TagEmulationSession> session);
// The view has gone: the reader is brought back (now, or once the start has ended).
void disposeTagEmulation(std::shared_ptr<TagEmulationSession> session);

} // namespace merovin
