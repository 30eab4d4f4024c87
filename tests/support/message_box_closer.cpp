/*
 * Runs the closer's thread, which polls this process's top-level windows for visible dialog boxes.
 * FindMessageBox walks them through MatchBox, and an empty title matches any box. Run presses the
 * configured button on each box with the expected title, records its title and text in seen_, and
 * counts it in answered_, which WaitFor polls from the test's thread. A box with another title
 * that stays the same window past the deadline is closed and counted in forced_, and the
 * destructor reports that count as a test failure.
 */
#include "message_box_closer.h"

#include <gtest/gtest.h>

namespace tamrivo::test {
namespace {

struct Search {
  const std::wstring* title;
  HWND found = nullptr;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[16] = {}, title[128] = {};
  GetClassNameW(window, name, 16);
  // Read without a message: the box's own thread may be the one waiting for this one.
  InternalGetWindowText(window, title, 128);
  // Skipped unless the window belongs to this process, has the standard dialog class, and is
  // visible.
  if (process != GetCurrentProcessId() || std::wstring(name) != L"#32770" ||
      !IsWindowVisible(window)) {
    return TRUE;
  }
  if (!search->title->empty() && *search->title != title) return TRUE;
  search->found = window;
  // Returning FALSE stops EnumWindows, so each call finds at most one box.
  return FALSE;
}

std::wstring TitleOf(HWND box) {
  wchar_t title[128] = {};
  InternalGetWindowText(box, title, 128);
  return title;
}

// The message is the box's static control 0xFFFF.
std::wstring TextOf(HWND box) {
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  return text;
}

}  // namespace

HWND FindMessageBox(const std::wstring& title) {
  Search search{&title};
  EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

MessageBoxCloser::MessageBoxCloser(Options options)
    : options_(std::move(options)), thread_([this] { Run(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
  stop_ = true;
  thread_.join();
  if (forced_ > 0) {
    ADD_FAILURE() << forced_
                  << " message box(es) without the expected title stayed open past the deadline";
  }
}

std::vector<MessageBoxCloser::Box> MessageBoxCloser::seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

bool MessageBoxCloser::WaitFor(int count) const {
  const DWORD start = GetTickCount();
  // Ticks are subtracted as DWORD, so the elapsed time stays right across the counter's
  // wraparound.
  while (answered_ < count) {
    if (GetTickCount() - start > options_.deadlineMs) return false;
    Sleep(10);
  }
  return true;
}

void MessageBoxCloser::Run() {
  HWND stranger = nullptr;  // an open box of ours with another title, and since when
  DWORD strangerSince = 0;
  while (!stop_) {
    if (HWND box = FindMessageBox(options_.title)) {
      Box seen{TitleOf(box), TextOf(box)};
      // Runs while the box is still open, before anything is recorded or pressed.
      if (options_.whileOpen) options_.whileOpen(box);
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(std::move(seen));
      }
      ++answered_;  // before the press, which lets the waiting thread go on
      // SendMessageW returns only after the button has handled the click.
      SendMessageW(GetDlgItem(box, options_.button), BM_CLICK, 0, 0);
      const DWORD pressed = GetTickCount();
      while (!stop_ && IsWindow(box) && GetTickCount() - pressed < options_.deadlineMs) Sleep(10);
      // Closes a box that outlives the deadline after the press, or that is still open when stop_
      // is set.
      if (IsWindow(box)) PostMessageW(box, WM_CLOSE, 0, 0);
    } else if (HWND other = FindMessageBox()) {
      // Reached only when no box with the expected title is open. The clock starts when a box is
      // first seen and restarts whenever a different window takes its place.
      if (other != stranger) {
        stranger = other;
        strangerSince = GetTickCount();
      } else if (GetTickCount() - strangerSince > options_.deadlineMs) {
        ++forced_;
        PostMessageW(other, WM_CLOSE, 0, 0);
        stranger = nullptr;
      }
    }
    Sleep(20);
  }
}

}  // namespace tamrivo::test
