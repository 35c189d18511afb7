#pragma once

namespace fenlor {

class frmDownload;

// Clears the docked Vexa Ultra's datalogger once the user says Yes: connect,
// "DE", a 500 ms pause and the session end ("EX") however "DE" was answered.
// No opens no port. True when the instrument acknowledged the clear; every
// way out closes the port, and a failure ends with a message and a red
// status line.
bool VU_ClearDatalogger(frmDownload& window);

}  // namespace fenlor
