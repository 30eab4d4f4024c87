#include "system/window_station.h"

#include <windows.h>

namespace tamrivo {

bool WindowStationVisible() {
  USEROBJECTFLAGS flags{};
  HWINSTA station = GetProcessWindowStation();  // not to be closed
  if (!station || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) {
    return true;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace tamrivo
