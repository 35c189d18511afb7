#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/SerialPort.h"

namespace fenlor::test {

// Watches a serial port object at work and notes every step that could
// throw away or re-clock bytes the program wrote: output discarded, new
// settings or a close while bytes written since the last complete drain
// may still be on their way.
class LineRecorder {
public:
    explicit LineRecorder(SerialPort& port) : port_(port) {
        connection_ = QObject::connect(&port, &SerialPort::LineActivity,
                                       [this](SerialPort::LineStep step, qint64 amount) { Note(step, amount); });
    }
    ~LineRecorder() { QObject::disconnect(connection_); }
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    // One line per such step, naming it and the bytes at stake.
    QStringList faults;
    int writes = 0;
    int drains = 0;
    int closes = 0;

private:
    void Note(SerialPort::LineStep step, qint64 amount) {
        using Step = SerialPort::LineStep;
        switch (step) {
            case Step::Written:
                ++writes;
                undrained_ += amount;
                return;
            case Step::Drained:
                ++drains;
                if (amount == 0) undrained_ = 0;
                return;
            case Step::OutputDiscarded: faults << QStringLiteral("%1 written bytes discarded").arg(amount); return;
            case Step::SettingsApplied: NoteIfUndrained("settings " + port_.Settings() + " applied"); return;
            case Step::Closed:
                ++closes;
                NoteIfUndrained(QStringLiteral("port closed"));
                undrained_ = 0;
                return;
        }
    }
    void NoteIfUndrained(const QString& step) {
        if (undrained_ > 0) faults << QStringLiteral("%1 with %2 written bytes not drained").arg(step).arg(undrained_);
    }

    SerialPort& port_;
    qint64 undrained_ = 0;
    QMetaObject::Connection connection_;
};

}  // namespace fenlor::test
