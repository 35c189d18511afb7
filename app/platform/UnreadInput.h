#pragma once
#include <QtGlobal>

namespace fenlor {

// True when the system holds input for the descriptor that has not been read
// yet: bytes, or the notice that the far end hung up. A reply that ends with
// a quiet line is complete only when this is false, since a busy event loop
// can run the quiet timer before the descriptor's own notice.
bool HasUnreadInput(qintptr descriptor);

}  // namespace fenlor
