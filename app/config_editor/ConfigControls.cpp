/*
 * Maps a sensor place of the configuration dialog to that place's controls, fills a level spinner
 * in one fixed order, and exports a family's calibration history. The two lookup functions only
 * gather pointers to existing members of frmVexaConfig and create or change nothing.
 * FillLevelSpinner turns the spinner off, sets its tool tip and all six display values in one Set
 * call, then turns it back on. ExportCalibrationHistoryFile asks for a path through
 * ChooseCalibrationExportFile, remembers its folder in WriteDirectory, writes the caller's text,
 * and then reports either the file error or the path and separator used.
 */
#include "config_editor/ConfigControls.h"

#include "config_editor/ConfigFamilies.h"
#include "config_editor/frmVexaConfig.h"
#include "core/File_IO.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/NumericSpinner.h"
#include "platform/SafeFile.h"
#include "platform/WaitCursor.h"

namespace fenlor {

// Only O2, LEL, TOX1 and TOX2 have their own cases. Any other number, including HC, Count or an
// out-of-range value, falls to the default and yields the TOX3 controls.
ConfigSensorRow ConfigSensorRowOf(frmVexaConfig& f, int slot) {
    switch (slot) {
        case ConfigSlot::O2:
            return {f.txt_Sensor_name_O2, f.txt_O2_Serial_Num, f.txt_O2_Sensor_Exp_Date, f.txt_O2_SS_Date,
                    f.chk_O2_SS_Due_Date_Enabled, f.fra_O2CalHistory, f.grd_O2CalDates};
        case ConfigSlot::LEL:
            return {f.txt_Sensor_name_LEL, f.txt_LEL_Serial_Num, f.txt_LEL_Sensor_Exp_Date, f.txt_LEL_SS_Date,
                    f.chk_LEL_SS_Due_Date_Enabled, f.fra_LELCalHistory, f.grd_LELCalDates};
        case ConfigSlot::TOX1:
            return {f.txt_Sensor_name_TOX1, f.txt_TOX1_Serial_Num, f.txt_TOX1_Sensor_Exp_Date, f.txt_TOX1_SS_Date,
                    f.chk_Tox1_SS_Due_Date_Enabled, f.fra_TOX1CalHistory, f.grd_TOX1CalDates};
        case ConfigSlot::TOX2:
            return {f.txt_Sensor_name_TOX2, f.txt_TOX2_Serial_Num, f.txt_TOX2_Sensor_Exp_Date, f.txt_TOX2_SS_Date,
                    f.chk_TOX2_SS_Due_Date_Enabled, f.fra_TOX2CalHistory, f.grd_TOX2CalDates};
        default:
            return {f.txt_Sensor_name_TOX3, f.txt_TOX3_Serial_Num, f.txt_TOX3_Sensor_Exp_Date, f.txt_TOX3_SS_Date,
                    f.chk_TOX3_SS_Due_Date_Enabled, f.fra_TOX3CalHistory, f.grd_TOX3CalDates};
    }
}

// Only TOX1 and TOX2 get a dual-gas frame and buttons. Every other slot, including O2 and LEL,
// falls to the default and receives TOX3's controls with the three null pointers, so callers check
// plusFrame before touching gas1 or gas2.
ConfigToxControls ConfigToxControlsOf(frmVexaConfig& f, int slot) {
    switch (slot) {
        case ConfigSlot::TOX1:
            return {f.Sspn_TOX1_Ceiling_Alarm, f.Sspn_TOX1_Stel_Alarm, f.Sspn_TOX1_Twa_Alarm, f.Sspn_TOX1_Autocal,
                    f.lbl_TOX1_Autocal, f.chk_TOX1_Dec_Pt_Enabled, f.fra_TOX1_Plus, f.opt_TOX1_Plus_Gas1,
                    f.opt_TOX1_Plus_Gas2};
        case ConfigSlot::TOX2:
            return {f.Sspn_TOX2_Ceiling_Alarm, f.Sspn_TOX2_Stel_Alarm, f.Sspn_TOX2_Twa_Alarm, f.Sspn_TOX2_Autocal,
                    f.lbl_TOX2_Autocal, f.chk_TOX2_Dec_Pt_Enabled, f.fra_TOX2_Plus, f.opt_TOX2_Plus_Gas1,
                    f.opt_TOX2_Plus_Gas2};
        default:
            return {f.Sspn_TOX3_Ceiling_Alarm, f.Sspn_TOX3_Stel_Alarm, f.Sspn_TOX3_Twa_Alarm, f.Sspn_TOX3_Autocal,
                    f.lbl_TOX3_Autocal, f.chk_TOX3_Dec_Pt_Enabled, nullptr, nullptr, nullptr};
    }
}

// The parameters come as value, max, min, but the Set list is built as unit, decimals, step, min,
// max, value. A call FillLevelSpinner(s, scale, 35, 500, 0) therefore sets min 0, max 500 and
// value 35.
void FillLevelSpinner(NumericSpinner* spinner, const LevelScale& scale, double value, double max, double min) {
    spinner->setEnabled(false);
    spinner->setToolTip(QStringLiteral("Hold Down Spin button to Scroll Faster"));
    spinner->Set({scale.unit, scale.decimals, scale.step, min, max, value});
    spinner->setEnabled(true);
}

// The dialog is parented to the loaded configuration form and opens in WriteDirectory. Its title,
// filter and flag values are passed as given, and RunFileDialog's answer is returned unchanged.
QString ChooseCalibrationExportFile() {
    FileDialogRequest request;
    request.parent = &LoadedForm<frmVexaConfig>();
    request.initialDirectory = WriteDirectory;
    request.title = UIText(489);
    request.defaultExtension = QStringLiteral("txt");
    request.filter = UIText(490);
    request.flags = 6150;
    request.action = 2;
    return RunFileDialog(request);
}

void ExportCalibrationHistoryFile(const QString& modelPrefix, const std::function<QString(QChar)>& text) {
    const QString path = ChooseCalibrationExportFile();
    // On a cancel nothing is written and WriteDirectory keeps its old folder.
    if (path.isEmpty()) return;
    WaitCursor hourglass;
    // The folder is remembered before the write, so even a failed write makes it the next dialog's
    // starting folder.
    WriteDirectory = DirectoryOfPath(path);
    // Only FileExportType 1 selects a tab; any other value selects a comma. The caller's text
    // function is called once with that separator, and its result is converted to ANSI before
    // writing.
    const bool tab = FileExportType == 1;
    int systemError = 0;
    // On failure WriteFileSafely fills systemError, FileErrorNumber maps it for the error message,
    // and the early return skips the success box.
    if (!WriteFileSafely(path, ToAnsi(text(tab ? QChar(u'\t') : QChar(u','))), nullptr, &systemError)) {
        ShowFileErrorMessage(FileErrorNumber(systemError));
        return;
    }
    // The message joins texts 494, 495 with the path, 496, and 492 for tab or 493 for comma. The
    // title is modelPrefix followed by text 1219.
    MsgBox(UIText(494) + "\r\n\r\n" + UIText(495) + path + "\r\n\r\n" + UIText(496) + UIText(tab ? 492 : 493),
           Mb::Information, modelPrefix + UIText(1219));
}

}  // namespace fenlor
