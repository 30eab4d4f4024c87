/*
 * Implements the single-owner heap text: Copy and ConcatTexts get a block from AllocateText and
 * wrap it with Adopt, the destructor and move assignment free it with std::free, and release hands
 * the block out.
 */
#include "services/text.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "services/fatal.h"

namespace tamrivo {

OwnedText& OwnedText::operator=(OwnedText&& other) noexcept {
  // The self-check keeps a self-move from freeing the block it would then keep.
  if (this != &other) {
    std::free(bytes_);
    bytes_ = other.bytes_;
    other.bytes_ = nullptr;
  }
  return *this;
}

OwnedText::~OwnedText() { std::free(bytes_); }

OwnedText OwnedText::Copy(std::string_view bytes) {
  // Empty input gives the null text without allocating, unlike ConcatTexts.
  if (bytes.empty()) return {};
  char* block = AllocateText(bytes.size() + 1);
  std::memcpy(block, bytes.data(), bytes.size());
  block[bytes.size()] = '\0';
  return Adopt(block);
}

OwnedText OwnedText::Adopt(char* block) noexcept {
  OwnedText text;
  text.bytes_ = block;
  return text;
}

char* OwnedText::release() noexcept {
  char* block = bytes_;
  bytes_ = nullptr;
  return block;
}

char* AllocateText(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (!block) {
    // The message counts the request as the program's 32-bit integers do.
    const std::string message =
        "分配 " + std::to_string(static_cast<int>(bytes)) + " 字节内存失败!";
    ReportFatalError(message.c_str());
  }
  return static_cast<char*>(block);
}

OwnedText ConcatTexts(std::initializer_list<TextPiece> pieces) {
  std::size_t length = 0;
  for (const TextPiece& piece : pieces) length += piece.bytes.size();
  // One extra byte holds the terminator; the pieces "ab", null and "c" give length 3 and a 4-byte
  // block "abc" plus NUL.
  char* block = AllocateText(length + 1);
  char* end = block;
  for (const TextPiece& piece : pieces) {
    if (!piece.bytes.empty()) std::memcpy(end, piece.bytes.data(), piece.bytes.size());
    end += piece.bytes.size();
  }
  *end = '\0';
  return OwnedText::Adopt(block);
}

// Move-assigning an empty text frees the old block through operator=.
void ReleaseText(OwnedText& text) noexcept { text = OwnedText(); }

}  // namespace tamrivo
