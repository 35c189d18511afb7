#pragma once
#include <QByteArray>
#include <QDateTime>
#include <optional>

#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"

namespace fenlor {

class frmDownload;
struct KIROConfigBinding;

// Receives the 96-byte header reply within 200 polls and checks the word sum
// of its words 3 to 40: 1 good, 255 time-out (after the read-error box) or
// bad sum (no message).
quint8 KU_CheckHeaderReply(QByteArray& reply);

// Wakes the instrument and reads its header (command 75) into `header`; the
// port is closed afterwards. False when it failed (reported; `header` as it
// was).
bool KU_ReadHeader(frmDownload& window, KUHeaderData& header);

// What the configuration dialog edits in `record` and asks of the family.
KIROConfigBinding KU_ConfigBinding(KUHeaderData& record);

// Shows the configuration dialog on `edited` and returns its outcome (10
// upload, 20 cancel).
int KU_EditConfiguration(KUHeaderData& edited);

// Configure: the header read into KUConfiguration, the dialog on a copy of
// it, and on Upload that copy written. The sessions shown and their header
// are never touched.
void KU_ConfigurationDownload(frmDownload& window);

// The 82-byte image the upload sends for `edited`: the clock from `now`, the
// intervals one less, the checksum computed. A configuration from a file goes
// on `instrument`'s times, header words, sensor code and set-up fields (the
// header of the instrument in the dock). Nothing when the clock cannot be
// given.
std::optional<QByteArray> KU_UploadImage(const KUHeaderData& edited, const KUHeaderData& instrument,
                                         const QDateTime& now);

// How an upload ended: the instrument answered the image; not a byte of it
// went out; or it went out unanswered, so the instrument may hold it.
enum class KUUploadResult { Uploaded, NothingWritten, MayBeWritten };

// Writes `edited` to the instrument (command 93) and then, when the setting
// asks for it, sets the clock. A configuration from a file is first checked
// against the instrument's header, read into a temporary. Cancel counts
// until the image goes out; every failure ends red with its message, which
// says what the instrument may hold, the port closed.
KUUploadResult KU_ConfigurationUpload(frmDownload& window, const KUHeaderData& edited);

}  // namespace fenlor
