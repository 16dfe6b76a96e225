#pragma once

#include <string>

namespace merovin {

// A one-page PDF through libqpdf: the page is `mediaWidth` by `mediaHeight` points, drawn by `content`, which
// shows the RGB image (8 bits a channel, rows top down) as /Im0. Throws std::exception when it cannot be
// written. Plain C++17, so that it compiles beside libqpdf's headers under every checker.
std::string qpdfImagePage(int pixelWidth, int pixelHeight, const std::string& rgb, const std::string& content,
                          const std::string& mediaWidth, const std::string& mediaHeight);

} // namespace merovin
