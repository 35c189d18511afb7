#pragma once

namespace fenlor {

class frmDownload;

// Configure of a docked Vexa Ultra: connect; the unit and sensor blocks
// ("LS" and "UE", or "UC" below firmware 3.00); the name lists ("UL", asked
// again only while nothing answers); the configuration dialog, with the
// session kept open; on Upload the unit, sensor and list frames; and the
// session end ("EX") however it went. The records change only after a
// complete read. Every way out closes the port; a failure ends with a
// message and a red status line.
void VU_ConfigurationDownload(frmDownload& window);

}  // namespace fenlor
