/*
 * Asks the system, without waiting, whether a descriptor has bytes or a hang-up pending.
 */
#include "platform/UnreadInput.h"

#include <poll.h>

namespace fenlor {

bool HasUnreadInput(qintptr descriptor) {
    if (descriptor < 0) return false;
    pollfd line{int(descriptor), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLIN | POLLHUP)) != 0;
}

}  // namespace fenlor
