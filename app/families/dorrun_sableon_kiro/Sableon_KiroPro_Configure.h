#pragma once
#include <QString>

namespace fenlor {

class frmDownload;

// Configure of the search-results window: connect, read the configuration,
// let the user edit it and write it back, then standby ("OFF" instead when
// the user switched a KiroPro or KiroLtd off from the dialog).
void DR_SB_Configure(frmDownload& window, int selectedModel);
void KP_KVL_KVR_Configure(frmDownload& window, int selectedModel);

// Reads a Dorrun's or Sableon's configuration over the connected link into
// DRSBUnit, DRSBSensors and InstrumentClock (replaced only when everything
// arrived), shows the dialog and uploads on its Upload.
void DR_SB_ConfigurationDownload(frmDownload& window, int selectedModel);
// Writes the unit block, the fitted sensors' blocks and the clock; every
// one is encoded and checked before the first is sent. True when the
// instrument acknowledged all of them.
bool DR_SB_ConfigurationUpload(frmDownload& window, int model, const QString& instrumentName);

// The same for a KiroPro, KiroLtd or KiroVision: on return `model` and
// `name` are the found model's and `outcome` is the dialog's answer (20 when
// no dialog was shown).
void KP_KVL_KVR_ConfigurationDownload(frmDownload& window, int& model, QString& name, int& outcome);
bool KP_KVL_ConfigurationUpload(frmDownload& window, int model, const QString& instrumentName);

}  // namespace fenlor
