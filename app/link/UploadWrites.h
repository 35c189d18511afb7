#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fenlor {

class frmDownload;

// What a configuration upload that stopped part way tells about the
// instrument: the blocks it acknowledged, and the block that went out
// without an acknowledgement, which it may have stored all the same. Only an
// upload that put no byte of any block on the line says nothing was written.
// Every family names its blocks ("the unit data", "block 3 (O2)" ...).
QString UploadWrittenText(const QStringList& acknowledged, const QString& unanswered);

// Whether Cancel still counts once an upload has written. A configuration
// upload finishes or fails from its first write, since an instrument left
// with half a configuration is worse off than with either; Set Time, which
// gives the blocks back as read but for the clock, stays cancellable.
enum class CancelOnceWriting { HeldOff, Honoured };

// The blocks an upload has put on the line, as its messages name them. When
// Cancel is held off, the search-results window's Cancel control is shown but
// not enabled from the first write until the upload ends, when this goes out
// of scope.
class UploadWrites {
public:
    explicit UploadWrites(frmDownload& window, CancelOnceWriting cancel = CancelOnceWriting::HeldOff);
    ~UploadWrites();
    UploadWrites(const UploadWrites&) = delete;
    UploadWrites& operator=(const UploadWrites&) = delete;

    // A block is about to go out: from the first on, Cancel may be held off.
    void Writing();
    // The block went out and the instrument acknowledged it.
    void Acknowledged(const QString& block);
    // The block went out and no acknowledgement came (silence, a refusal, a
    // lost line): it may have been written.
    void Unanswered(const QString& block);

    bool AnyWritten() const { return !acknowledged_.isEmpty() || !unanswered_.isEmpty(); }
    QString Text() const { return UploadWrittenText(acknowledged_, unanswered_); }

private:
    frmDownload& window_;
    const CancelOnceWriting cancel_;
    QStringList acknowledged_;
    QString unanswered_;
    bool holding_ = false;
    bool cancelWasEnabled_ = true;
};

// One frame of a docked upload: unless Cancel or a lost line has already
// stopped the operation it goes out (SendDockedFrame, with its tries) and is
// noted in `writes` under `block`. True when the instrument acknowledged it.
bool SendDockedUploadFrame(UploadWrites& writes, const QString& block, const QByteArray& frame, int tries,
                           int polls, int pauseMs);

}  // namespace fenlor
