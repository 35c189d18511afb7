#pragma once
// A Vexa Lite or Halvex 3 on a pseudo-terminal and the search-results window
// listing it, for the tests that drive the family's operations as a user does.
#include "sim/lib/VexaLiteInstrument.h"
#include "support/InfraredWindowTest.h"

namespace fenlor::test {

class VexaLiteWindowTest : public InfraredWindowTest<sim::VexaLiteHalvexInstrument> {};

}  // namespace fenlor::test
