#pragma once

#include <QStringList>

namespace merovin {

// The English names of every ISO 3166-1 country, in plain text order ("United States", "Croatia", …).
const QStringList& englishCountryNames();

} // namespace merovin
