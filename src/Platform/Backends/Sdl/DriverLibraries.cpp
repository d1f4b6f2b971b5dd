/*
 * Reopens each named library already loaded with RTLD_NODELETE, so a later dlclose cannot unmap
 * it; RTLD_NOLOAD keeps new ones out.
 */
#include "Platform/Backends/Sdl/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace Engine {
namespace {

int PinLibrary(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void DriverLibraries::KeepLoaded() {
    dl_iterate_phdr(PinLibrary, nullptr);
}

} // namespace Engine
