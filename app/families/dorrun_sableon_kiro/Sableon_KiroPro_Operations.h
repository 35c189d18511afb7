#pragma once
#include <QString>

namespace fenlor {

class frmDownload;

// Downloads a Dorrun or Sableon over the connected infrared link: identity,
// flash version, unit block, session headers, records and (Dorrun) events.
// The loaded data are replaced only when the download succeeds; then the
// sessions are shown. Every end leaves the instrument in standby or the link
// closed.
void DR_SB_DataloggerDownload(frmDownload& window, int selectedModel);

// Downloads a KiroPro, KiroLtd or KiroVision over the connected infrared
// link: identity, versions, unit block, seconds counter, sessions, records
// and events; then sets its clock and shows the sessions or the event list.
// The loaded data are replaced only when it succeeds. A download cut off
// while records came in is taken up where it stopped by the next operation,
// when that is a download of the same instrument; anything else in between
// makes it start over. True when everything was read.
bool KP_KVL_KVR_DownloadDatalogger(frmDownload& window, int selectedModel);

// Sets the clock of any instrument of the family to the PC's, twice, each
// command from one reading of the PC clock. The link stays connected; the
// caller sends the standby command. True when both were acknowledged.
bool DR_SB_KP_KVL_SetTime(frmDownload& window, const QString& instrumentName, bool showMessage);

}  // namespace fenlor
