#pragma once
// A docked family that exists only in the tests, standing in for the Vexa 5:
// its detector asks the instrument on a port for its identity block ("ID")
// through the serial block primitives; its download reads the instrument's
// log block ("DL"), shows it in the session summary, which saves it.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <memory>

#include "platform/SerialPort.h"
#include "sim/lib/DockedInstrument.h"

namespace fenlor::test {

class DockedTestFamily {
public:
    static constexpr int Model = 5;
    static constexpr int IdLength = 4;
    static constexpr int LogLength = 16;

    // Registers the detector in the Vexa 5 slot (the other docked slots
    // empty), the download and the summary's save for the model; the
    // destructor takes them back.
    DockedTestFamily();
    ~DockedTestFamily();
    DockedTestFamily(const DockedTestFamily&) = delete;
    DockedTestFamily& operator=(const DockedTestFamily&) = delete;

    // A docked instrument of the family on a COM port, holding a log.
    static std::unique_ptr<sim::DockedInstrument> Instrument(int comPort, const QByteArray& log);

    QList<int> probedPorts;
    QStringList savedFiles;
    // Saves that fail (the disk is full), counted from the next.
    int failingSaves = 0;
    // Polls each wait allows (the block primitives' Tries): the waits end as
    // soon as the bytes are in, so plenty cost nothing.
    int polls = 100;

private:
    int Detect(int comPort);
    void Download(int comPort, const QString& settings);
    bool AskForBlock(const QByteArray& letters, int length, QByteArray& block);

    SerialPort port_;
    QByteArray downloaded_;
};

}  // namespace fenlor::test
