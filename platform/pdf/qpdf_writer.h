#pragma once

#include <string>
#include <vector>

namespace merovin {

// The program's one door to libqpdf, which lives in a library of its own (platform/qpdf, plain C++17 so that
// every checker compiles it beside libqpdf's headers) loaded by the first call; either call throws
// std::runtime_error when that library cannot be loaded.

// A one-page PDF through libqpdf: the page is `mediaWidth` by `mediaHeight` points, drawn by `content`, which
// shows the RGB image (8 bits a channel, rows top down) as /Im0. Throws std::exception when it cannot be
// written.
std::string qpdfImagePage(int pixelWidth, int pixelHeight, const std::string& rgb, const std::string& content,
                          const std::string& mediaWidth, const std::string& mediaHeight);

// One PDF holding every page of `documents` in order, each copied as it is. Throws std::exception when a
// document cannot be read or the result cannot be written.
std::string qpdfMerge(const std::vector<std::string>& documents);

} // namespace merovin
