#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>

#include "platform/Boxes.h"
#include "platform/Timing.h"
#include "desktop/Waits.h"

// Readable failures: gtest prints Qt texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << '{' << texts.join(" | ").toStdString() << '}'; }

namespace romsmith::test {

// Answers every message box while it lives and records each text. The
// answer function decides; by default the box's first button (OK or Yes).
class BoxRecorder {
public:
    using Answer = std::function<QMessageBox::StandardButton(const MsgBoxCall&)>;
    explicit BoxRecorder(Answer answer = {});
    static QMessageBox::StandardButton FirstButton(const MsgBoxCall& call);
    ~BoxRecorder() { SetMsgBoxResponder({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const QList<MsgBoxCall>& calls() const { return calls_; }
    QStringList texts() const;
    bool saw(const QString& text) const { return texts().contains(text); }
    void clear() { calls_.clear(); }

private:
    QList<MsgBoxCall> calls_;
};

// Answers the file dialog with the function's path (empty: cancelled) and
// counts the times it opened.
class FileDialogScope {
public:
    explicit FileDialogScope(std::function<QString()> answer);
    ~FileDialogScope() { SetFileDialogResponder({}); }
    int opened = 0;
    QStringList filters;
};

// Runs the program's waits faster while it lives.
class TimeScaleScope {
public:
    explicit TimeScaleScope(double factor) : old_(TimeScale()) { SetTimeScale(factor); }
    ~TimeScaleScope() { SetTimeScale(old_); }

private:
    double old_;
};

// Lets events run until the condition holds or the time is up (a generous
// bound: tests never depend on it being reached quickly). The fakes' threads
// change some conditions with no event of this thread.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000) {
    return desktop::WaitUntil(condition, timeoutMs, desktop::LookAgainMs);
}

// The texts of the shown labels of a window (or box) that their label
// cannot show whole, one line each: a one-line label's text wider than it,
// a wrapping label's word wider than it (words end at blanks and at the
// break opportunities a long run was given) or its lines higher than it.
QStringList LabelsCut(const QWidget& window);

// Writes bytes to a file in the folder and returns its path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

}  // namespace romsmith::test
