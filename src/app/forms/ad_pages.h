// The stored settings of the two advertisement views: each names its page on the server that
// the program was built for. Every program brings its own ad_pages.cpp (see src/CMakeLists.txt),
// so the forms themselves are compiled once.
#pragma once

#include <cstdint>
#include <span>

namespace tamrivo {

std::span<const uint8_t> MainWindowAdPage();   // MainWindow's hidden view, loaded at start
std::span<const uint8_t> AboutWindowAdPage();  // AboutWindow's view, loaded at every opening

}  // namespace tamrivo
