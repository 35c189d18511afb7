// Every one-line box of either program holds exactly what it shows: a text
// pasted or dropped into it, or put in by the program, goes in as one line
// by the one rule, as an undo step of its own.
#include "desktop/OneLineBoxes.h"
#include "support/OneLineBoxes.h"

namespace {

TEST(OneLineBoxes, TheRuleMakesEachBreakAndControlCharacterOneBlank) { ExpectEveryCaseByTheRule(desktop::OneLineText); }

TEST(OneLineBoxes, EveryRoutePutsInTheOneLineTextAsAnUndoStepOfItsOwn) { ExpectEveryRouteToPutInOneLine(); }

TEST(OneLineBoxes, TypingAfterAPasteIsUndoneAlone) { ExpectTypingAfterAPasteToBeUndoneAlone(); }

TEST(OneLineBoxes, APasteOverASelectionReplacesIt) { ExpectAPasteOverASelectionToReplaceIt(); }

TEST(OneLineBoxes, TextOfAnyOtherRouteIsHeldToOneLine) { ExpectTextOfAnyOtherRouteToBeHeldToOneLine(); }

}  // namespace
