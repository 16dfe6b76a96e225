#pragma once

#include <string>
#include <vector>

namespace merovin {

// The functions the libqpdf library of the program (merovin_platform_qpdf) hands out through its one entry,
// `kQpdfFunctionsEntry`; each throws std::exception as the matching function of qpdf_writer.h says.
struct QpdfFunctions {
    std::string (*imagePage)(int pixelWidth, int pixelHeight, const std::string& rgb, const std::string& content,
                             const std::string& mediaWidth, const std::string& mediaHeight);
    std::string (*merge)(const std::vector<std::string>& documents);
};

using QpdfFunctionsEntry = const QpdfFunctions* (*)();
inline constexpr char kQpdfFunctionsEntry[] = "merovin_qpdf_functions";

} // namespace merovin
