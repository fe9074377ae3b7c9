/*
 * Under AddressSanitizer, walks the loaded libraries and pins those whose path contains a listed
 * driver name; in other builds the one public function is empty.
 */
#include "platform/backends/glfw_gles/DriverLeaks.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {
// Libraries loaded behind the GL, EGL, X11 and sound APIs (not GLFW, not ours).
const char* const kDriverLibs[] = {"libEGL_mesa", "libGLX_mesa", "_dri.so",  "libLLVM", "libglapi",
                                   "libgallium",  "libdrm",      "libX11",   "libxcb",  "libwayland",
                                   "libopenal",   "libasound",   "libpulse", "libdbus", "libvulkan",
                                   "libexpat",    "libsensors"};

bool IsDriverLib(const char* path) {
    for (const char* lib : kDriverLibs)
        if (std::strstr(path, lib)) return true;
    return false;
}

// RTLD_NOLOAD finds only a library that is already loaded, so call this after the drivers are in;
// RTLD_NODELETE then keeps it mapped after its owner closes it. Returning 0 continues the walk.
int Pin(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name && IsDriverLib(info->dlpi_name))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
}  // namespace

// LeakSanitizer looks this function up by its C name. Keep the list matched to kDriverLibs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:_dri.so\nleak:libLLVM\nleak:libglapi\nleak:libgallium\n"
           "leak:libdrm\nleak:libX11\nleak:libxcb\nleak:libwayland\nleak:libopenal\nleak:libasound\n"
           "leak:libpulse\nleak:libdbus\nleak:libvulkan\nleak:libexpat\nleak:libsensors\n";
}

void KeepGlDriversNamedInLeakReports() {
    dl_iterate_phdr(Pin, nullptr);
}
#else
void KeepGlDriversNamedInLeakReports() {}
#endif
