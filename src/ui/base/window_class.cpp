#include "ui/base/window_class.h"

namespace tamrivo {

bool RegisterWindowClassOnce(const WindowClass& windowClass) {
  const HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{sizeof(WNDCLASSEXW)};
  if (GetClassInfoExW(module, windowClass.name, &existing)) return true;
  WNDCLASSEXW native{sizeof(WNDCLASSEXW)};
  native.style = windowClass.style;
  native.lpfnWndProc = windowClass.procedure;
  native.cbWndExtra = sizeof(void*);
  native.hInstance = module;
  native.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  native.hbrBackground = windowClass.background;
  native.lpszClassName = windowClass.name;
  return RegisterClassExW(&native) != 0;
}

}  // namespace tamrivo
