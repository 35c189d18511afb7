#pragma once
#include <QString>

class QLabel;

namespace romsmith {

// The text as a word-wrapping label or box can wrap it: a run of
// characters too long for a line (a reply, a path) may break anywhere
// instead of being cut. What it reads stays the same.
QString WrappableText(const QString& text);

// Shows what the label's one line holds of the text, ending in "…" when it
// is cut, and then the whole text in the label's tool tip.
void ShowFitted(QLabel* label, const QString& text);

}  // namespace romsmith
