/*
 * Reads pixels straight from the screen DC and moves the pointer with SendInput. It pumps the
 * thread's messages through ui_support, so drawing and input are handled before anything is read.
 * ScreenPoint turns window-relative places into screen points for both pixel reads and mouse
 * moves; negative places count from the right or bottom edge. PixelMismatches polls a table of
 * checks until all match or time runs out, and PixelMismatchesWithMouseAt wraps it in up to three
 * pointer moves.
 */
#include "screen_support.h"

#include <cstdlib>

#include "ui_support.h"

namespace tamrivo::test {
namespace {

POINT ScreenPoint(HWND window, int x, int y) {
  RECT place{};
  GetWindowRect(window, &place);
  // With the window's left at 100 and right at 300, x = -1 gives 299 and x = 5 gives 105.
  return {x < 0 ? place.right + x : place.left + x, y < 0 ? place.bottom + y : place.top + y};
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
  // Each channel must be within tolerance on its own; a tolerance of 0 needs an exact match.
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

bool CursorAt(POINT point) {
  POINT now{};
  GetCursorPos(&now);
  return now.x == point.x && now.y == point.y;
}

}  // namespace

std::string Describe(COLORREF colour) {
  return "RGB(" + std::to_string(GetRValue(colour)) + ", " + std::to_string(GetGValue(colour)) +
         ", " + std::to_string(GetBValue(colour)) + ")";
}

COLORREF ScreenPixel(HWND window, int x, int y) {
  const POINT point = ScreenPoint(window, x, y);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

std::string PixelMismatches(HWND window, std::span<const PixelCheck> checks, int timeoutMs) {
  std::string mismatches;
  PumpUntil(
      [&] {
        // Rebuilt on every poll, so the returned text describes only the last reading.
        mismatches.clear();
        for (const PixelCheck& check : checks) {
          const COLORREF seen = ScreenPixel(window, check.x, check.y);
          if (Near(seen, check.colour, check.tolerance)) continue;
          mismatches += std::string(check.what) + " at (" + std::to_string(check.x) + ", " +
                        std::to_string(check.y) + "): " + Describe(seen) + " instead of " +
                        Describe(check.colour) + "\n";
        }
        return mismatches.empty();
      },
      timeoutMs);
  return mismatches;
}

void PaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

std::vector<COLORREF> ScreenPixels(HWND window) {
  // Wine copies a window's drawing to the screen when the thread finds no message waiting: a
  // reading straight after a paint can still show the picture before it.
  PumpUntilIdle();
  RECT place{};
  GetWindowRect(window, &place);
  const int width = place.right - place.left, height = place.bottom - place.top;
  std::vector<COLORREF> pixels;
  pixels.reserve(static_cast<std::size_t>(width * height));
  HDC screen = GetDC(nullptr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels.push_back(GetPixel(screen, place.left + x, place.top + y));
  }
  ReleaseDC(nullptr, screen);
  return pixels;
}

void MoveMouseToScreen(POINT point) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute moves take coordinates scaled to 0..65535 across the screen, and this rounds up. For
  // example, x 1 on a 1000-pixel screen gives (65536 + 999) / 1000 = 66.
  input.mi.dx = (point.x * 65536 + width - 1) / width;
  input.mi.dy = (point.y * 65536 + height - 1) / height;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(INPUT));
  // Waits until the pointer is at the point and no input is left queued, then drains the remaining
  // messages.
  PumpUntil([&] { return CursorAt(point) && GetQueueStatus(QS_INPUT) == 0; });
  PumpUntilIdle();
}

void MoveMouseTo(HWND window, int x, int y) { MoveMouseToScreen(ScreenPoint(window, x, y)); }

std::string PixelMismatchesWithMouseAt(HWND window, int x, int y,
                                       std::span<const PixelCheck> checks) {
  std::string mismatches;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each attempt a pixel apart, so that each is a fresh move.
    MoveMouseToScreen(ScreenPoint(window, x + attempt % 2, y));
    // Each attempt waits up to 2000 ms, and the last attempt's mismatches are returned.
    mismatches = PixelMismatches(window, checks, 2000);
    if (mismatches.empty()) break;
  }
  return mismatches;
}

}  // namespace tamrivo::test
