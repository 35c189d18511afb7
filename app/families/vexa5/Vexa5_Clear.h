#pragma once

namespace fenlor {

class frmDownload;

// Clears the docked Vexa 5's datalogger: connect, read the unit block ("UU")
// so that the question names the instrument's serial number, and only on Yes
// the clear command ("DE"), a 500 ms pause and the session end ("EX"). A
// device that does not answer "UU" with a Vexa 5 unit block is not cleared.
// The result is always reported; every way out closes the port.
void V5_ClearDatalogger(frmDownload& window);

}  // namespace fenlor
