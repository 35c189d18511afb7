#pragma once
#include <QString>

namespace fenlor {

class frmDownload;

// The raw dump files every download writes anew in the application folder:
// the 45 session headers and the records of every block, as received.
inline const QString V5SessionsDumpName = QStringLiteral("Vexa5_Sessions.dat");
inline const QString V5DataloggerDumpName = QStringLiteral("VEXA5_Datalogger.dat");

// Downloads the Vexa 5 of the entry selected in the search-results window:
// connect, the unit block ("UU"), the session headers and the record blocks
// ("UD"), a 5 s pause and the session end ("EX"); then builds the sessions
// and shows them in the summary window. Every exit closes the port, and once
// the instrument is awake the session is ended with "EX". Cancel ends any
// wait. A failed step, an empty datalogger or a session without its alarm
// record shows its message and a red status line and keeps the sessions
// shown before; in an unattended run the message goes to the results file.
void V5_DownloadDatalogger(frmDownload& window);

}  // namespace fenlor
