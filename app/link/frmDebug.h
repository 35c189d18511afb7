#pragma once
#include <QFile>
#include <QMainWindow>

class QTextEdit;
class QTimer;
class QAction;

namespace fenlor {

// The user switched on "Communication Details": link and serial routines hand
// their trace lines to the trace window only while this is set.
inline bool CommDetailsEnabled = false;

// The communication trace: coloured, time-stamped lines, also written to
// "Communications_Details.dat" in the application folder.
class frmDebug : public QMainWindow {
    Q_OBJECT
public:
    explicit frmDebug(QWidget* parent = nullptr);

    // Appends one line: the stamp, the first bracket character, the data and
    // the last bracket character. The bracket's first character picks the colour.
    void DisplayData(const QString& data, const QString& brackets);
    void LoadFormTranslation();

    // The millisecond stamp: 0 at load, plus 50 at each tick of its timer.
    qint64 Stamp() const { return stamp_; }
    void Timer_Timer() { stamp_ += 50; }

    // Texts longer than this are cut to their last KeepChars characters.
    static constexpr int MaxChars = 16384;
    static constexpr int KeepChars = 8192;

    QTextEdit* txtDebug = nullptr;
    QAction* mnuClear = nullptr;
    QTimer* Timer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();

    qint64 stamp_ = 0;
    QFile traceFile_;
};

// Hands a trace line to the trace window when communication details are on
// (the window is loaded on first use).
void TraceLine(const QString& data, const QString& brackets);
// The same for a fixed line, made into text only while the trace is on: the
// receive path traces every delivery.
inline void TraceLine(const char* data, const char* brackets) {
    if (CommDetailsEnabled) TraceLine(QString::fromUtf8(data), QString::fromUtf8(brackets));
}

// Once a text box holds `limit` characters or more, keeps only its last `keep`.
void KeepLastCharacters(QTextEdit* box, int limit, int keep);

// The colour of a trace line by the first character of its bracket pair.
quint32 TraceColour(const QString& brackets);

}  // namespace fenlor
