#pragma once

class QLineEdit;

namespace fenlor {

// Holds what the user types into the box to `limit` characters, while a value
// the program puts into it shows whole, however long (a line edit's maximum
// length would cut it, and the serial numbers, IDs and names the instruments
// keep can run past what the user may type). The user may shorten such a
// value, but not retype or lengthen it past the limit. A paste longer than
// the room left puts in its start, as much as fits. Called again, it sets a
// new limit.
void LimitTyping(QLineEdit& box, int limit);

// The most the user may type into the box: its typing limit, or else its
// maximum length.
int TypingLimitOf(const QLineEdit& box);

}  // namespace fenlor
