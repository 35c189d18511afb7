#pragma once
#include <QString>
#include <vector>

#include "core/ReportTables.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"

namespace fenlor {

struct ReportOutput;

// The printed session summaries of the family: the Dorrun and Sableon
// ("SBSum": tables Labels, Data_Table and Event_Table of 44, 53 and 13
// fields) and the Kiro models ("KPSum": 36, 26 and 7). Every value is the
// text the summary window and the event list show. The report works on a
// copy of the session: the loaded data, the gas names, the alarm letters and
// the hidden alarm summary window are as they were afterwards.

// The tables with the rows of one session (the logo is stored afterwards).
std::vector<FilledReportTable> DR_SB_SummaryDatabase(int model, const DRSBSessionHeader& header, int sessionNumber);
std::vector<FilledReportTable> KP_KVL_KVR_SummaryDatabase(int model, const KPSessionHeader& header,
                                                         int sessionNumber);

// "Dorrun" for model 12, "Sableon" for any other; "KiroPro/Ltd" for the
// KiroPro and KiroLtd, the model's name for a KiroVision.
QString DR_SB_ModelText(int model);
QString KP_KVL_KVR_ModelText(int model);

// Prints one session's summary to the output: a fresh database in DataDir,
// the logo, the design. False after a failure, which it has reported.
bool DR_SB_SessionSummaryPrint(int model, const DRSBSessionHeader& header, int sessionNumber,
                               const ReportOutput& output);
bool KP_KVL_KVR_SessionSummaryPrint(int model, const KPSessionHeader& header, int sessionNumber,
                                    const ReportOutput& output);

}  // namespace fenlor
