#include "ui/engine/control_kind.h"

namespace tamrivo {
namespace {

// Part of the process-wide state: handed once at start, read by every window.
std::span<const ControlKindTraits> g_kinds;

constexpr ControlKindTraits kNoTraits{};

}  // namespace

void UseControlKinds(std::span<const ControlKindTraits> table) { g_kinds = table; }

bool HasControlKinds() { return !g_kinds.empty(); }

const ControlKindTraits& KindTraits(ControlKind kind) {
  const auto row = static_cast<std::size_t>(kind);
  return row < g_kinds.size() && g_kinds[row].kind == kind ? g_kinds[row] : kNoTraits;
}

}  // namespace tamrivo
