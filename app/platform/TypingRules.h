#pragma once
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace fenlor {

// Rules a one-line box holds the user's edits to, while it keeps its undo
// steps. A line edit forgets them whenever its text is set, so no rule
// rewrites the text after an edit: the box refuses an edit that breaks a rule,
// as it refuses what its validator refuses (the edit undone whole and dropped
// from its history), and what the rules make of that edit goes in at once as
// an edit of its own, through the box's own undo steps. Undo and Redo then
// step through the user's edits as in any other box. A value the program puts
// into the box is shown as it is, whole. A box may hold any of the rules; an
// edit meets them in turn: capitals, the limit, then the check.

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

// Each letter of the text the user's edits leave in the box becomes a
// capital (one for one, so the text keeps its length).
void CapitaliseTyping(QLineEdit& box);

// A rule of the box's own for the whole text an edit of the user's would
// leave in it.
struct TypingCheck {
    // What the box keeps of that text: the text itself, another one (the text
    // amended), or none (the edit refused). Asked as often as the box likes,
    // so it tells nothing; what it keeps must pass it unchanged.
    std::function<std::optional<QString>(const QString& text)> keep;
    // Tells the user once of a text that was not kept as it stood.
    std::function<void(const QString& text)> warn;
};
void CheckTyping(QLineEdit& box, TypingCheck check);

// Shows `text` in the box by one edit over the part that differs, where
// setting it would make the box forget its undo steps: the program's answer to
// what the user typed (a refused value put back, a value shown in its own
// form). Undo then brings back what the box showed before. Nothing happens
// when the box already shows it.
void ShowByEdit(QLineEdit& box, const QString& text);

}  // namespace fenlor
