/*
 * Keeps the bus in a function-local static, whose first initialisation C++ makes thread-safe.
 */
#include "program/message_bus.h"

namespace sv {

TMessageBus& MessageBus() {
  static TMessageBus bus;
  return bus;
}

}  // namespace sv
