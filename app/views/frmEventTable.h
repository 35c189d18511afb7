#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

namespace fenlor {

class MSFlexGrid;
class frmEventTable;

// What the event list asks of the family whose events it shows, by the model
// code of the events. A family registers one entry per model from its own
// folder. An empty Open leaves File > Open disabled; without Save, Save As or
// Export the window says the command is not available.
struct EventListFamily {
    // File > Open: the family's open dialog and reader; true when a file was
    // read (the window then shows the events it holds).
    std::function<bool(frmEventTable& list)> Open;
    // File > Save to CurrentDataFilePath, and File > Save As: true when a file was written.
    std::function<bool(frmEventTable& list)> Save;
    std::function<bool(frmEventTable& list)> SaveAs;
    // The Export button: the events as a tab- or comma-separated file.
    std::function<void(frmEventTable& list)> Export;
};
void RegisterEventListFamily(int model, EventListFamily family);

// The event log of a Dorrun or a Kiro instrument, one row per event: start,
// end, duration, and the peak and average readings. The window knows no
// family: at load it asks the family of the data in memory
// (CurrentInstrumentType, through SummaryFamily::FillEventList) to set up
// the grid and write the rows with the helpers below. Shown modally from the
// summary's Events button and by a download or file that held events only.
class frmEventTable : public QDialog {
    Q_OBJECT
public:
    explicit frmEventTable(QWidget* parent = nullptr);

    // The model code of the events (the data's, never the selected row's),
    // its name, and whether a KiroVision's values read methane.
    int EventInstrumentType = 0;
    QString EventInstrumentName;
    bool EventValuesCH4 = false;

    // For the families' set-ups and loaders: window and grid widths, the
    // column count, and Rows = events + 1 with the heading row bold, every
    // heading left-top and columns 1 and up right-centred.
    void SetupEventGrid(int windowTwips, int gridTwips, int columns, int events);
    void SetHeading(int col, const QString& text, int widthTwips);
    // Writes one cell (colour &HBBGGRR).
    void SetCell(int row, int col, const QString& text, bool bold, std::uint32_t colour = 0);
    // Column 0 of a row: the event number in bold, right-centred.
    void SetEventNumber(int row);
    // Redraw off while a loader writes; on again with the first event at the top.
    void BeginFill();
    void EndFill(int count);

    MSFlexGrid* grdEvents = nullptr;
    std::array<QPushButton*, 3> CB{};  // OK, Print, Export
    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    std::array<QAction*, 6> mnuFileItem{};  // Open, -, Save, Save As, -, Exit

    void CB_Click(int index);
    void mnuFileItem_Click(int index);
    // Print: the family of the events' model prints them.
    void PrintEvents();

    // Unsaved events: asks whether to save them, and on Yes opens Save As.
    // True when the user answered Yes; the data count as saved only when a
    // file was written.
    bool CheckFileSaved();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void LayOut();
    // The window widened to show every column side by side (never past the
    // screen), so that no column is cut at the right edge until the user
    // scrolls.
    void WidenToColumns();
    // CheckFileSaved's answer: false when the user asked to save and then
    // cancelled the save, so what was to follow does not happen.
    bool MayLeaveUnsavedData();
    const EventListFamily* Family() const;
};

}  // namespace fenlor
