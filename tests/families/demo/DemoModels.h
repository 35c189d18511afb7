/*
 * Lists simulated instruments that each answer on one shared COM port, and sets up the download
 * window and global state so one parametrized test can run against each of them. Each DemoModel's
 * start function builds a simulator, registers it on DemoPort and hands back a type-erased owner.
 * ListDemo then puts that model alone in the window's found-instruments list and selects it.
 * DemoTest points the program at a temporary folder and shortens the link's times in SetUp.
 * TearDown clears the flags that would make windows ask before closing, unloads them and restores
 * the scales. ShownDate reads a date back out of displayed text.
 */
#pragma once
// The instruments fenlor-sim serves, each answering on one COM port as the
// search-results window lists it, and the fixture of the tests that try them.
#include <gtest/gtest.h>

#include <QDate>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "core/Global.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "sim/lib/DemoInstruments.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/VexaUltraInstrument.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

namespace fenlor::test {

inline constexpr int DemoPort = 23;

struct DemoModel {
    const char* name;
    int listedModel;
    const char* settings;
    // The returned pointer owns the simulator, so the instrument stays registered only while a
    // test holds it.
    std::function<std::shared_ptr<void>()> start;  // the instrument, answering on DemoPort
    // In the table below, only KiroLtd sets this to false.
    bool sessions = true;                          // false: it keeps events alone
};

// GoogleTest calls this to print a parameter, so failures name the model instead of dumping its
// bytes.
inline void PrintTo(const DemoModel& model, std::ostream* out) { *out << model.name; }

template <class Instrument, class Image>
std::shared_ptr<void> InfraredDemo(Image image) {
    auto instrument = std::make_shared<Instrument>(std::move(image));
    // Infrared simulators register their line() object as the port, not the instrument itself.
    instrument->line().registerAsComPort(DemoPort);
    return instrument;
}

template <class Instrument>
std::shared_ptr<Instrument> DockedDemo(void (*fill)(Instrument&)) {
    auto instrument = std::make_shared<Instrument>();
    fill(*instrument);
    instrument->registerAsComPort(DemoPort);
    return instrument;
}

// The Vexa Ultra whose UART runs at 9,600 baud.
inline std::shared_ptr<void> SlowVexaUltra() {
    auto instrument = DockedDemo<sim::VexaUltraInstrument>(sim::demo::FillVexaUltra);
    // Its listed settings, "9600,N,8,1", must match this baud; the other VexaUltra entry uses
    // Infra.
    instrument->setBaud(9600);
    return instrument;
}

inline const char* const Infra = "38400,N,8,1";
inline const char* const Optical = "4800,N,8,1";

// Several entries share a listed model number: Sableon and Sableon339 both use 8, and the Kiro
// infrared variants all use 9.
inline const DemoModel DemoModels[] = {
    {"VexaLite", 1, Infra, [] { return InfraredDemo<sim::VexaLiteHalvexInstrument>(sim::demo::VexaLite()); }},
    {"Halvex3", 3, Infra, [] { return InfraredDemo<sim::VexaLiteHalvexInstrument>(sim::demo::Halvex3()); }},
    {"Dorrun", 12, Infra, [] { return InfraredDemo<sim::DorrunSableonInstrument>(sim::demo::Dorrun()); }},
    {"Sableon", 8, Infra, [] { return InfraredDemo<sim::DorrunSableonInstrument>(sim::demo::Sableon()); }},
    {"Sableon339", 8, Infra, [] { return InfraredDemo<sim::DorrunSableonInstrument>(sim::demo::Sableon("3.39")); }},
    {"KiroPro", 9, Infra, [] { return InfraredDemo<sim::KiroInstrument>(sim::demo::KiroPro()); }},
    {"KiroProOlder", 9, Infra, [] { return InfraredDemo<sim::KiroInstrument>(sim::demo::KiroPro(false)); }},
    {"KiroLtd", 9, Infra, [] { return InfraredDemo<sim::KiroInstrument>(sim::demo::KiroLtd()); }, false},
    {"KiroVisionEX", 13, Infra, [] { return InfraredDemo<sim::KiroInstrument>(sim::demo::KiroVisionEX()); }},
    {"KiroVisionIR", 14, Infra, [] { return InfraredDemo<sim::KiroInstrument>(sim::demo::KiroVisionIR()); }},
    {"VexaUltra", 4, Infra, [] { return DockedDemo<sim::VexaUltraInstrument>(sim::demo::FillVexaUltra); }},
    {"VexaUltra9600", 4, "9600,N,8,1", SlowVexaUltra},
    {"KiroUltra", 6, Optical, [] { return DockedDemo<sim::KiroUltraInstrument>(sim::demo::FillKiroUltra); }},
    {"OzviUltra", 6, Optical, [] { return DockedDemo<sim::KiroUltraInstrument>(sim::demo::FillOzviUltra); }},
};

// The search-results window listing the model alone, selected.
inline frmDownload& ListDemo(const DemoModel& model) {
    frmDownload& window = LoadedForm<frmDownload>();
    FoundInstrumentCount = 1;
    // Slot 1 is written to go with a count of 1. It pairs the model's listed number with DemoPort
    // and its serial settings.
    FoundInstruments[1] = {model.listedModel, DemoPort, model.settings};
    window.lst_Instruments->clear();
    window.lst_Instruments->addItem(model.name);
    window.lst_Instruments->setCurrentRow(0);
    // This is called only after the row is selected, so it sees the single selected entry.
    window.CommandBtnEnable();
    return window;
}

// A test of one model, run at the link's test time scale; whatever windows
// it left loaded go without their questions.
class DemoTest : public ::testing::TestWithParam<DemoModel> {
protected:
    void SetUp() override {
        // The trailing slash matters, because AppDir is used as a prefix.
        AppDir = app.path() + "/";
        LoadEnglishTables();
        LinkTimeScale = 0.02;
        LinkPauseScale = 0.2;  // the link's pauses are only waited through
        UseIrSock = false;
        QcEdition = false;
        WindowsName = "Windows_NT";
    }
    void TearDown() override {
        // Marking the session saved and unmodified before unloading lets the windows close without
        // asking.
        SessionDataSaved = true;
        SessionCommentsModified = false;
        UnloadForm<frmVexaSummary>();
        // IsLoaded is checked first so that the busy flag is cleared only on a window that is
        // actually loaded, which lets the unload go ahead.
        if (IsLoaded<frmDownload>()) LoadedForm<frmDownload>().WindowBusy = false;
        UnloadForm<frmDownload>();
        // The scales are reset so that later tests run at full time.
        LinkTimeScale = 1.0;
        LinkPauseScale = 1.0;
    }

    TempAppDir app;
};

// The date in a shown text: "05 Mar 2026", "03/05/26" or "3/5/2026 ..."
// (month first); none for "N/A".
inline std::optional<QDate> ShownDate(const QString& text) {
    static const QRegularExpression named(QStringLiteral("(\\d{1,2}) ([A-Z][a-z]{2}) (\\d{4})"));
    static const QRegularExpression slashed(QStringLiteral("(\\d{1,2})/(\\d{1,2})/(\\d{2,4})"));
    if (const QRegularExpressionMatch m = named.match(text); m.hasMatch()) {
        // Parsing with the C locale reads English month abbreviations whatever the system locale
        // is. The named form is tried first; for example, "05 Mar 2026" gives 5 March 2026.
        const QDate date = QLocale::c().toDate(m.captured(0), QStringLiteral("dd MMM yyyy"));
        if (date.isValid()) return date;
    }
    if (const QRegularExpressionMatch m = slashed.match(text); m.hasMatch()) {
        const int year = m.captured(3).toInt();
        // The slashed form is read month first, and two-digit years fall in the 2000s. For
        // example, "03/05/26" gives year 2026, month 3, day 5. An impossible date such as
        // "13/40/26" is rejected by isValid.
        const QDate date(year < 100 ? 2000 + year : year, m.captured(1).toInt(), m.captured(2).toInt());
        if (date.isValid()) return date;
    }
    // Text with neither form, such as "N/A", gives no date.
    return std::nullopt;
}

}  // namespace fenlor::test
