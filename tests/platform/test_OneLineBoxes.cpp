// Every one-line box of Fenlor holds exactly what it shows: a text pasted or
// dropped into it, or put in by the program, goes in as one line by the
// program's one rule, as an undo step of its own.
#include "platform/OneLineBoxes.h"
#include "support/OneLineBoxes.h"

ONE_LINE_BOX_TESTS(fenlor::OneLineText)
