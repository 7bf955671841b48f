/*
 * Holds the single service table, built on the first call.
 */
#include "engine/Engine.h"

namespace wp {

EngineServices& Engine() {
  static EngineServices services;
  return services;
}

}  // namespace wp
