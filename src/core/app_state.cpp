/*
 * Holds the only AppState, a function-local static made at the first call to appState and shared
 * by every caller.
 */
#include "core/app_state.h"

namespace torvane {

AppState& appState() {
  static AppState state;
  return state;
}

}  // namespace torvane
