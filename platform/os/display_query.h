#pragma once

#include "platform/errors/error.h"

#include <QSizeF>
#include <memory>
#include <optional>

namespace merovin {

// The primary display: its full size and the part that windows may use, in logical pixels.
struct DisplayInfo {
    QSizeF size;
    std::optional<QSizeF> visibleSize;
};

class DisplayQueryError : public Error {
public:
    explicit DisplayQueryError(const std::string& message) : Error({"display", "no-display"}, message) {}
};

// Asks the system about its displays.
class DisplayQuery {
public:
    virtual ~DisplayQuery() = default;
    // The primary display; fails with DisplayQueryError when there is none.
    virtual DisplayInfo primaryDisplay() const = 0;
};

// The query of the toolkit's screens.
std::unique_ptr<DisplayQuery> createDisplayQuery();

} // namespace merovin
