#pragma once
#include <QString>

namespace fenlor {

// Conversions between the hex text the link hands around and the characters
// the unframed instruments send and receive (each character one byte).

// Every two hex digits become one character; the first six digits are the
// three command letters.
QString HexMessageToRaw(const QString& hexMessage);

// Keeps the first three characters (the "ACK"/"NAK" word) and writes every
// further character as two upper-case hex digits, unless the reply is one of
// the instruments' plain-text refusals, which is returned unchanged.
QString RawReplyToHex(const QString& rawReply);

}  // namespace fenlor
