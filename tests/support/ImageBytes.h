#pragma once
// Byte writers the tests' instrument images share.
#include <QByteArray>

namespace fenlor::test {

// Writes `value` over the bytes at `offset`.
inline void Put(QByteArray& bytes, int offset, const QByteArray& value) { bytes.replace(offset, value.size(), value); }

}  // namespace fenlor::test
