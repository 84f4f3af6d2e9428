/*
 * Registers the adapter as the engine's observer and unregisters it on destruction.
 */
#include "program/engine_events.h"

namespace sv {

TEngineEvents::TEngineEvents(TEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {
  engine_.SetObserver(this);
}

TEngineEvents::~TEngineEvents() { engine_.SetObserver(nullptr); }

}  // namespace sv
