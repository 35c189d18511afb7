#pragma once

namespace fenlor {

class frmDownload;

// Configure of a docked Vexa 5: connect; the OTP version ("UO"; "N/A" when
// refused); the unit and sensor blocks ("UC"); the name lists ("UL", asked
// again only while nothing answers); the configuration dialog; on Upload the
// "DC" and "DL" frames; and the session end ("EX") however it went. The
// records are cleared before the read. Every way out closes the port; a
// failure ends with a message and a red status line.
void V5_ConfigurationDownload(frmDownload& window);

// The unit frame, each installed sensor's frame and the two list frames;
// true when the instrument took them all. Nothing is sent when a value
// cannot be stored; from the first frame on Cancel is held off until the
// upload ends.
bool V5_ConfigurationUpload(frmDownload& window);

}  // namespace fenlor
