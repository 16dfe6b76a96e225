#pragma once

#include "tools/sandbox/core/sandbox_http.h"

#include <QStringList>

namespace merovin::sandbox {

// A stand-in for the public geocoder (GeoJSON answers) over a few built-in addresses:
// GET /geocoder/api/?q=&limit= finds the addresses holding every word of q (case-insensitive, at most
// `limit`), GET /geocoder/reverse/?lat=&lon= the nearest one. Needs no credentials.
class GeocoderApi {
public:
    // `segments`: the path after "geocoder".
    HttpResponse handle(const HttpRequest& request, const QStringList& segments) const;
};

} // namespace merovin::sandbox
