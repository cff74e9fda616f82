/*
 * Turns key names into the numbers that input tests send. keysymNamed asks XKB for the keysym of a
 * name. linuxKeyCode compiles a US keymap from the evdev rules, walks its keys for one whose base
 * symbol is that keysym, and subtracts the XKB offset to get the Linux input code. Each call
 * builds and frees its own context and keymap, so calls share no state.
 */
#include "harness/key_names.h"

#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <stdexcept>

namespace torvane::e2e {

namespace {

// XKB numbers a key by its Linux input code plus eight, as the X server does.
constexpr xkb_keycode_t kEvdevOffset = 8;

// Carries the sought keysym into the C callback and brings the matching keycode back out; found
// stays invalid when no key matches.
struct KeyLookup {
  xkb_keysym_t wanted;
  xkb_keycode_t found = XKB_KEYCODE_INVALID;
};

}  // namespace

std::uint32_t keysymNamed(const std::string& name) {
  const xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
  if (keysym == XKB_KEY_NoSymbol) throw std::runtime_error("no key is named " + name);
  return keysym;
}

std::uint32_t linuxKeyCode(const std::string& name) {
  const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
      xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
  const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
  const std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
      context ? xkb_keymap_new_from_names(context.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS)
              : nullptr,
      xkb_keymap_unref);
  if (!keymap) throw std::runtime_error("no US keymap to find the key " + name + " in");
  KeyLookup lookup{keysymNamed(name)};
  xkb_keymap_key_for_each(
      keymap.get(),
      [](xkb_keymap* map, xkb_keycode_t key, void* data) {
        auto& lookup = *static_cast<KeyLookup*>(data);
        const xkb_keysym_t* syms = nullptr;
        // Only layout 0, level 0 is searched, so a keysym that a key types only with a modifier
        // counts as typed by no key.
        const int count = xkb_keymap_key_get_syms_by_level(map, key, 0, 0, &syms);
        // Once found is set, this loop runs zero times for every later key, so the first key the
        // walk reaches wins.
        for (int i = 0; i < count && lookup.found == XKB_KEYCODE_INVALID; ++i) {
          if (syms[i] == lookup.wanted) lookup.found = key;
        }
      },
      &lookup);
  if (lookup.found == XKB_KEYCODE_INVALID) throw std::runtime_error("no key types " + name);
  return lookup.found - kEvdevOffset;
}

}  // namespace torvane::e2e
