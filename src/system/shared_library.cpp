/*
 * Opens libraries through dlopen and fills FunctionSlot tables by looking each name up with dlsym.
 */
#include "system/shared_library.h"

#include <dlfcn.h>

namespace torvane {

void* openSharedLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

bool bindFunctions(void* library, std::initializer_list<FunctionSlot> slots) {
  if (!library) return false;
  for (const FunctionSlot& slot : slots) {
    void* symbol = dlsym(library, slot.name());
    // Slots already stored keep their addresses.
    if (!symbol) return false;
    slot.store(symbol);
  }
  return true;
}

}  // namespace torvane
