#pragma once

#include <initializer_list>

namespace torvane {

// Opens a shared library at run time, so that it is loaded when first needed rather than with the
// program; null when it cannot be opened. It stays loaded for the rest of the run.
void* openSharedLibrary(const char* soname);

// One entry of a table of a library's functions: the function's name and the table's pointer that
// receives its address, typed as the function is declared.
class FunctionSlot {
 public:
  template <typename Function>
  FunctionSlot(const char* name, Function*& slot)
      : name_(name), slot_(&slot), store_([](void* to, void* symbol) {
          *static_cast<Function**>(to) = reinterpret_cast<Function*>(symbol);
        }) {}

  const char* name() const { return name_; }
  void store(void* symbol) const { store_(slot_, symbol); }

 private:
  const char* name_;
  void* slot_;
  void (*store_)(void* slot, void* symbol);
};

// Looks every slot's function up in `library` and fills the slot. False when the library is null
// or lacks one of them: a table with a gap must not be used.
bool bindFunctions(void* library, std::initializer_list<FunctionSlot> slots);

}  // namespace torvane
