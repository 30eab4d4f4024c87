// Compiled once for each program, with TAMRIVO_AD_SERVER naming its server, such as
// "http://ads.example.org"; empty, the views get no address and make no request.
#include "app/forms/ad_pages.h"

#include "services/web_view_settings.h"

namespace tamrivo {
namespace {

constexpr auto kMainWindowPage = StoredWebViewSettings(kMediumFontSize, false, false,
                                                       TAMRIVO_AD_SERVER, "/admin/ad/tamrivo2.htm");
constexpr auto kAboutWindowPage = StoredWebViewSettings(kMediumFontSize, false, false,
                                                        TAMRIVO_AD_SERVER, "/admin/ad/tamrivo.htm");

}  // namespace

std::span<const uint8_t> MainWindowAdPage() { return kMainWindowPage.span(); }
std::span<const uint8_t> AboutWindowAdPage() { return kAboutWindowPage.span(); }

}  // namespace tamrivo
