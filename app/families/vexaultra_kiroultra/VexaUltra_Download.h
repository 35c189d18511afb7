#pragma once
#include <QString>

namespace fenlor {

class frmDownload;

// The raw dump files every download writes anew in the application folder:
// the 45 session headers and the records of every block, as received.
inline const QString VUSessionsDumpName = QStringLiteral("Vexa_Ultra_Sessions.dat");
inline const QString VUDataloggerDumpName = QStringLiteral("Vexa_Ultra_Datalogger.dat");

// Downloads the Vexa Ultra of the entry selected in the search-results
// window: connect, "UD", the header block and up to ten record blocks, the
// pauses and the session end ("EX"); then lists the sessions and shows them
// in the summary window. Every exit closes the port, and once the
// instrument is awake the session is ended with "EX". Cancel ends any wait.
// A failed step or an empty datalogger shows its message and a red status
// line and keeps the sessions shown before; in an unattended run the
// message goes to the results file.
void VU_DownloadDatalogger(frmDownload& window);

}  // namespace fenlor
