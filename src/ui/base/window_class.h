// The registration of the layer's own window classes: the forms' windows and the web view's
// hosts. Each class belongs to the program's module, shows the arrow cursor and keeps one
// pointer, its object, in the window's extra bytes. Internal to the layer.
#pragma once

#include <windows.h>

namespace tamrivo {

struct WindowClass {
  const wchar_t* name;
  WNDPROC procedure;
  UINT style = 0;
  HBRUSH background = nullptr;  // a system colour + 1, or a stock brush: nothing to free
};

// Registers the class unless the module has it already; true when it is there.
bool RegisterWindowClassOnce(const WindowClass& windowClass);

}  // namespace tamrivo
