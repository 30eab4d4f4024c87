// What a start says, and where: to the file or pipe a stream is redirected to, otherwise to the
// console of the process that started it, otherwise in a message box. A script reads the words
// and never waits for a click; a person who double-clicked sees the box. No Win32 types here.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamrivo {

enum class WordStream : uint8_t { Output, Error };

// Says the GBK text, followed by a line end, on the stream. A redirected stream gets it in the
// output code page of the parent's console when there is one, else in the ANSI code page. The
// box, with the icon (ShowMessage's flags), comes only when the stream has neither a
// redirection nor a console, never where no one can see it, and closes by itself after a
// minute, so that no start waits for a click.
void SayWords(WordStream stream, const char* text, int32_t boxIcon);
// The same for a text that may hold any character: a box shows what GBK can.
void SayWords(WordStream stream, std::wstring_view text, int32_t boxIcon);

// The parent's console and the box, as SayWords meets them; tests replace them.
struct WordSinks {
  // Attaches the process to its parent's console (once); false when the parent has none.
  bool (*attachParentConsole)();
  uint32_t (*consoleOutputCodePage)();
  bool (*writeConsole)(WordStream stream, std::wstring_view text);
  void (*showBox)(const char* text, int32_t icon);
};
WordSinks SetWordSinks(const WordSinks& sinks);  // returns the ones it replaces

}  // namespace tamrivo
