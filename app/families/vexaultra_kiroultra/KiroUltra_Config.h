#pragma once
#include <QString>

#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"

namespace fenlor {

// The configuration of a Kiro Ultra being read, edited and written. It is
// kept apart from KUHeader, the header of the sessions shown, so that a
// configuration read, a file opened or an edit cancelled never changes the
// sessions' header; the dialog and the upload work on copies of it.

// The dialog's outcome: upload or cancel (also when closed any other way).
namespace KUConfigResult {
constexpr int Upload = 10;
constexpr int Cancel = 20;
}  // namespace KUConfigResult
inline int KUConfigDialogResult = KUConfigResult::Cancel;

// "From File" while the configuration in the dialog came from a file; cleared
// after every upload attempt.
inline const QString KUFromFile = QStringLiteral("From File");
inline QString KUConfigSource;
// The configuration file last opened or saved: its name without the folder,
// and its path. The path is the file dialog's own; it never becomes the data
// file's.
inline QString KUConfigFileTitle;
inline QString KUConfigFilePath;

// The configuration as the instrument sent it (or as a file gave it).
inline KUHeaderData KUConfiguration;

// What the dialog does to a configuration before it is uploaded, printed or
// saved: the security beep bit set for a beep interval of 2 s or more, and
// the off-display name encoded from the name box's text.
void KU_PrepareConfiguration(KUHeaderData& record, const QString& offNameText);

// The gas of a configuration: "O2" for the O2 model, else its entry of the
// gas list its sensor code selects (empty beyond the list).
QString KU_ConfigGasName(const KUHeaderData& record);

}  // namespace fenlor
