/*
 * Keeps, for one configuration upload, which blocks the instrument acknowledged and which block
 * went out without an answer, and turns that record into the text a stopped upload reports.
 * SendDockedUploadFrame drives an UploadWrites: it calls Writing before each frame, then calls
 * Acknowledged or Unanswered depending on what SendDockedFrame returned. While Cancel is held off,
 * Writing disables the window's Cancel control on the first write, and the destructor gives it
 * back its earlier enabled state.
 */
#include "link/UploadWrites.h"

#include <QPushButton>

#include "link/Instrument_IO_Serial.h"
#include "link/frmDownload.h"

namespace fenlor {

// Acknowledged blocks and the unanswered block each get their own line, joined by CRLF; for
// example, {"the unit data"} and "block 3 (O2)" give two lines.
QString UploadWrittenText(const QStringList& acknowledged, const QString& unanswered) {
    if (acknowledged.isEmpty() && unanswered.isEmpty()) return QStringLiteral("Nothing was written to the instrument.");
    QStringList lines;
    if (!acknowledged.isEmpty())
        lines << "Written to the instrument before the upload stopped: " + acknowledged.join(", ") + ".";
    if (!unanswered.isEmpty()) lines << "Sent but not acknowledged, so it may have been written: " + unanswered + ".";
    return lines.join(QStringLiteral("\r\n"));
}

UploadWrites::UploadWrites(frmDownload& window, CancelOnceWriting cancel) : window_(window), cancel_(cancel) {}

UploadWrites::~UploadWrites() {
    if (holding_) window_.CB_Cancel->setEnabled(cancelWasEnabled_);
}

void UploadWrites::Writing() {
    // Only the first write saves and disables Cancel, so the state restored later is the one from
    // before the upload; Honoured leaves Cancel untouched.
    if (holding_ || cancel_ == CancelOnceWriting::Honoured) return;
    holding_ = true;
    cancelWasEnabled_ = window_.CB_Cancel->isEnabled();
    window_.CB_Cancel->setEnabled(false);
}

void UploadWrites::Acknowledged(const QString& block) { acknowledged_ << block; }

// Replaces rather than appends: only the last unanswered block is kept.
void UploadWrites::Unanswered(const QString& block) { unanswered_ = block; }

bool SendDockedUploadFrame(UploadWrites& writes, const QString& block, const QByteArray& frame, int tries,
                           int polls, int pauseMs) {
    // Nothing goes out once the operation is stopping; otherwise the first
    // try leaves at once.
    if (DockedOperationStopped() != DockedStop::None) return false;
    writes.Writing();
    if (!SendDockedFrame(frame, tries, polls, pauseMs)) {
        writes.Unanswered(block);
        return false;
    }
    writes.Acknowledged(block);
    return true;
}

}  // namespace fenlor
