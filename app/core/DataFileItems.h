#pragma once
#include <QByteArray>
#include <optional>

namespace fenlor {

// The next item of a data file written as comma-separated items: a quoted
// text up to its closing quote (with `dates`, likewise a date between number
// signs, kept with its leading "#"), or everything up to the next comma or
// line end; blanks and line ends before the item and blanks around it are
// skipped, and the delimiter after it is consumed. nullopt past the end.
std::optional<QByteArray> NextDataFileItem(const QByteArray& bytes, qsizetype& position, bool dates);

// Nothing but blanks and line ends is left from `position`.
bool DataFileItemsEnded(const QByteArray& bytes, qsizetype position);

}  // namespace fenlor
