#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <optional>

#include "sim/lib/DorrunSableonInstrument.h"
#include "sim/lib/InfraredInstrument.h"

namespace fenlor::sim {

// Packs the 64-byte blocks, records and events of the KiroPro (model code
// 9), KiroLtd (10), KiroVision EX (13) and IR (14), written here from the
// instruments' layouts (offsets counted by hand, words low byte first).
namespace kiro {

using drsb::Block;
using drsb::Le16;
using drsb::Le32;
using drsb::Stamp;

// Unit block: model, firmware code, serial, sensor type, configuration flags
// (bit 7: a KiroVision's datalogger), the last full calibration date's bytes.
Block UnitBlock(int unitType, int firmwareCode, int serial, int sensorType, int configFlags = 0,
                const QByteArray& lastFullCal = Le32(0));
// Session header: points, start and stop (packed stamps or counters), serial,
// interval, option bytes as on the wire, readings min/peak/avg/twa/stel,
// firmware text, the first alarm byte on the wire and the sensor type.
struct Header {
    int points = 0;
    QByteArray start = Le32(0), stop = Le32(0);
    int serial = 51234;
    int interval = 60;
    int option = 0;  // element 0 of the option bytes (the second byte on the wire)
    int min = 0, peak = 0, average = 0, twa = 0, stel = 0, peakStel = 0;
    int lowTemp = 68, peakTemp = 75;
    int danger = 0, warning = 0, twaLevel = 0, stelLevel = 0;
    QByteArray zeroCal = Le32(0), spanCal = Le32(0);  // the last calibrations, as the start
    QByteArray firmware = "9.05";
    int alarmByte = 0;
    int sensorType = 1;
};
Block SessionHeader(const Header& h);
QByteArray Record(int status, int peak, int min, int average);
QByteArray Event(const QByteArray& start, int peak, int average, int duration);

}  // namespace kiro

// What a Kiro instrument holds.
struct KiroImage {
    struct Session {
        QByteArray header;          // 64 bytes
        QList<QByteArray> records;  // 8 bytes each
    };
    int model = 9;
    QByteArray flashVersion = "9.05";  // four characters
    QByteArray flavor = "STD";
    QByteArray unitBlock = kiro::Block(64);
    QByteArray sensorBlock = kiro::Block(64);
    quint32 secondsCounter = 100000;
    // CKD answered with this text after "ACK" instead of a count byte.
    std::optional<QByteArray> checkAnswer;
    // CKD count byte; unset: the sessions held.
    std::optional<int> sessionCount;
    QList<Session> sessions;
    QList<QByteArray> events;  // 10 bytes each
    QByteArray clock = QByteArray::fromHex("0A1E0E0F06022A");  // 14:30:10, 15 June (20)42
    // The clock keeps time from the moment it was set, and the seconds
    // counter counts on from the instrument's start.
    bool clockRuns = false;
};

// The simulated instrument: framed on the KiroPro and KiroLtd, unframed
// (one burst per reply) on the KiroVision. A cleared datalogger ("CLD") or
// event log ("CLE") holds nothing more.
class KiroInstrument {
public:
    enum class Fault {
        EventOverflow,  // the next DED reply announces (and holds) one event more than remain
    };

    explicit KiroInstrument(KiroImage image);

    InfraredInstrument& line() { return line_; }
    KiroImage& image() { return image_; }
    void injectFault(Fault fault) { faults_ << fault; }
    // The line goes dead while the reply to the first DSD of `session` that
    // starts past its first record is being sent.
    void cutOffInSession(int session) { cutOffSession_ = session; }
    // The seven bytes of every STC, in order.
    const QList<QByteArray>& clockWrites() const { return clockWrites_; }
    EepromWrites& eeprom() { return eeprom_; }
    // The KiroPro and KiroLtd take SHP, ALM, DIA and SET.
    const ServiceCommands& services() const { return services_; }

private:
    QByteArray checkDatalogger() const;
    quint32 secondsCounter() const;
    QByteArray readSession(const QByteArray& arguments) const;
    QByteArray readRecords(const QByteArray& arguments) const;
    QByteArray readEvents(const QByteArray& arguments);

    InfraredInstrument line_;
    KiroImage image_;
    QElapsedTimer started_, clockSet_;
    QList<Fault> faults_;
    std::optional<int> cutOffSession_;
    QList<QByteArray> clockWrites_;
    EepromWrites eeprom_;
    ServiceCommands services_;
};

// Profiles a tester reaches for: a new-generation KiroPro 9.05 with a flavor
// and two CO sessions and events; an older KiroPro 7.40; a KiroLtd 6.90 with
// events only; a KiroVision EX reading methane; a KiroVision IR. Counters
// count seconds from the instrument's start; the images' dates lie in 2010.
KiroImage KiroPro905();
KiroImage KiroPro740();
KiroImage KiroLtd690();
KiroImage KiroVisionEXMethane();
KiroImage KiroVisionIR();

}  // namespace fenlor::sim
